#pragma once

#include <QApplication>

// The application object with the general error handler: an exception escaping an event handler
// is shown in a message box and the program keeps running; a crash leaves a line on stderr.
class PramoApplication : public QApplication {
public:
    PramoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
