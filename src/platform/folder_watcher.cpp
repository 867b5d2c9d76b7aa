/*
 * Turns the kernel's inotify events into fileChanged signals. watch() replaces all watches and
 * records each folder under its descriptor in m_folders; the notifier calls readEvents() when the
 * descriptor has data, and each event finds its folder there. If inotify could not be started,
 * watch() does nothing and no signal is emitted.
 */
#include "platform/folder_watcher.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <sys/inotify.h>
#include <unistd.h>

FolderWatcher::FolderWatcher(QObject *parent) : QObject(parent)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
}

FolderWatcher::~FolderWatcher()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderWatcher::watch(const QStringList &folders)
{
    if (m_fd < 0)
        return;
    // Events still queued for these watches find no entry after the clear below, so readEvents()
    // drops them.
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it)
        ::inotify_rm_watch(m_fd, it.key());
    m_folders.clear();
    // A write in place ends with its close; a sync tool or a safe save renames into place.
    constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                 | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    for (const QString &folder : folders) {
        const QString cleaned = QDir::cleanPath(folder);
        if (m_folders.values().contains(cleaned))
            continue;
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(cleaned).constData(), kEvents);
        if (wd >= 0)
            m_folders.insert(wd, cleaned);
    }
}

void FolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue ends the loop here instead of stalling
        // the event loop.
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Records vary in length: a 16-byte header with a name padded to 16 bytes moves on by
            // 32.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const QString folder = m_folders.value(event->wd);
            if (folder.isEmpty())
                continue;
            // The kernel has already dropped this watch, for instance because its folder was
            // deleted, so only the entry is left to remove.
            if (event->mask & IN_IGNORED) {
                m_folders.remove(event->wd);
                continue;
            }
            emit fileChanged(folder, event->len ? QFile::decodeName(event->name) : QString());
        }
    }
}
