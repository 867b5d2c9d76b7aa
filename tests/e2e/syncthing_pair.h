#pragma once

#include <QDeadlineTimer>
#include <algorithm>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// Two sync daemons on loopback that share one folder and know no one else: each has its own home,
// keys and config, listens on a free port and reaches the other there, with discovery, relays,
// upgrades and reports off. Every wait asks the daemons' REST interface and gives up at its own
// deadline or, at the latest, 100 s after the pair was made, so that a run ends within two minutes.
class SyncthingPair {
public:
    SyncthingPair();
    ~SyncthingPair();

    // Empty when both run and are connected; otherwise what went wrong.
    QString start();
    // The shared folder on side 0 or 1.
    QString folder(int side) const;
    // The short name a daemon puts into its conflict copies' names.
    QString shortDeviceId(int side) const;

    // Rescans side's folder now rather than at the watcher's next event.
    bool scan(int side);
    // Stops side from sending to or receiving from the other, or lets it again.
    bool pause(int side, bool paused);
    // True once each side holds all of the other's files (completion 100 both ways) and done()
    // holds; false at the deadline.
    bool waitUntilInSync(const std::function<bool()> &done, int timeoutMs = 60000);
    // The same deadline, within at most ms, for the waits of a test around the pair.
    QDeadlineTimer within(int ms) const { return std::min(QDeadlineTimer(ms), m_lastChance); }

private:
    struct Daemon {
        QString home;
        QString folder;
        QString id;
        QString apiKey;
        int listenPort = 0;
        int guiPort = 0;
        std::unique_ptr<QProcess> process;
    };
    QJsonObject get(const Daemon &d, const QString &path, bool *ok);
    bool post(const Daemon &d, const QString &path);
    QString writeConfig(Daemon &self, const Daemon &other);

    QDeadlineTimer m_lastChance{100000};
    QTemporaryDir m_dir;
    Daemon m_daemons[2];
};
