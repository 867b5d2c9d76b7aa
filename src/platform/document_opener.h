#pragma once

#include <QObject>
#include <QString>

// Opens documents with the program the desktop keeps for their type (xdg-open), without waiting
// for it, and says when the desktop has none or it could not start. A desktop whose opener runs
// the viewer to its end also reports a viewer that ends in failure.
class DocumentOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Lets go of the openers still running; the viewers they started stay open.
    ~DocumentOpener() override;

    void open(const QString &path);

signals:
    // Emitted from the event loop, never from within open().
    void failed(const QString &path);
};
