#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class MainWindow;

// Opens the collections named on the command line: the program's own FOLDER, and those a second
// start hands over. A request that comes while a dialog waits for its answer is kept until the
// dialog is gone, so that no collection changes under a command that is still running.
class FolderRequests : public QObject {
    Q_OBJECT
public:
    explicit FolderRequests(MainWindow &window, QObject *parent = nullptr);

    // A later request replaces one that is still kept.
    void open(const QString &folder);
    // The folder kept for later; empty when none.
    QString pending() const { return m_pending; }

    static constexpr int kRetryMs = 200;

private:
    void openPending();

    MainWindow &m_window;
    QString m_pending;
    QTimer m_retry;
};
