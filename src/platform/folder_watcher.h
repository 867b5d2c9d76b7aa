#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// Watches a few folders for files written, created, renamed or removed in them, one watch per
// folder whatever the number of files (a file watched on its own would also miss a rename into
// its place). Events come from the kernel; nothing polls.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit FolderWatcher(QObject *parent = nullptr);
    ~FolderWatcher() override;

    // The folders watched from now on; the earlier ones are let go. A folder that can't be
    // watched (missing, or the system's limit reached) is left out.
    void watch(const QStringList &folders);
    QStringList folders() const { return m_folders.values(); }

signals:
    // A file of folder (its name, without the folder) changed, or the folder itself went.
    void fileChanged(const QString &folder, const QString &fileName);

private:
    void readEvents();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_folders; // by watch descriptor
};
