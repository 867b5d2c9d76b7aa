#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's runtime folder when it is a real folder of this user that nobody else may enter;
// empty otherwise. A shared folder such as /tmp would let another user take the socket's name.
QString privateRuntimeFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        return QString();
    struct stat st {};
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QString();
    return dir;
}

QString hashedName(const QString &key)
{
    return QStringLiteral("pramo-")
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            accept(socket);
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
    if (m_lock)
        m_lock->unlock();
}

void SingleInstance::accept(QLocalSocket *socket)
{
    // The server owns its connections until they are deleted.
    if (m_server.findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly).size() > kOpenConnectionLimit) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // One short request a connection; whatever else comes is not waited for.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->read(64).contains("raise"))
            emit raiseRequested();
        socket->disconnectFromServer();
    });
    QTimer::singleShot(m_idleLimitMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

QString SingleInstance::socketPath(const QString &key)
{
    const QString dir = privateRuntimeFolder();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(hashedName(key));
}

bool SingleInstance::isRunning(const QString &key)
{
    const QString path = socketPath(key);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(200);
}

bool SingleInstance::acquire()
{
    const QString dir = privateRuntimeFolder();
    if (dir.isEmpty()) {
        m_notListening = QStringLiteral("no private runtime folder (XDG_RUNTIME_DIR)");
        return true;
    }
    const QString socket = QDir(dir).filePath(hashedName(m_key));
    m_lock = std::make_unique<QLockFile>(socket + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (!m_lock->tryLock(0)) {
        QLocalSocket client;
        client.connectToServer(socket);
        if (client.waitForConnected(1000)) {
            client.write("raise\n");
            client.waitForBytesWritten(1000);
            client.disconnectFromServer();
        }
        return false;
    }
    QLocalServer::removeServer(socket);
    if (!m_server.listen(socket))
        m_notListening = m_server.errorString() + QStringLiteral(": ") + socket;
    return true;
}
