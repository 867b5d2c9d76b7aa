#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

// A socket name without characters the platform may refuse, unique per key and folder.
QString socketName(const QString &key)
{
    const QByteArray hash = QCryptographicHash::hash((runtimeFolder() + key).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("pramo-") + QString::fromLatin1(hash.toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("raise"))
                    emit raiseRequested();
            });
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::isRunning(const QString &key)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(key));
    return socket.waitForConnected(200);
}

bool SingleInstance::acquire()
{
    const QString lockName = QString::fromLatin1(
        QCryptographicHash::hash(m_key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    m_lock = std::make_unique<QLockFile>(
        QDir(runtimeFolder()).filePath(QStringLiteral("pramo-") + lockName + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (!m_lock->tryLock(0)) {
        QLocalSocket socket;
        socket.connectToServer(socketName(m_key));
        if (socket.waitForConnected(1000)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
        }
        return false;
    }
    QLocalServer::removeServer(socketName(m_key));
    m_server.listen(socketName(m_key));
    return true;
}
