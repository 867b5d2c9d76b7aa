#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

// One running program per user: the first start holds a lock file in the runtime folder and
// listens on a local socket; a later start asks it to come to the front and leaves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the lock and the socket; tests pass their own.
    explicit SingleInstance(const QString &key = QStringLiteral("Pramo#.exe"), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first; otherwise the first one has been asked to raise its
    // window and this one should end with code 0.
    bool acquire();

    // True while a first instance of the key listens.
    static bool isRunning(const QString &key);

signals:
    void raiseRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
