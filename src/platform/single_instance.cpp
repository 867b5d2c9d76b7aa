#include "platform/single_instance.h"

#include "platform/local_socket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The user's runtime folder when it is a real folder of this user that nobody else may enter;
// empty otherwise. A shared folder such as /tmp would let another user take the socket's name.
QString privateRuntimeFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return !dir.isEmpty() && local_socket::isPrivateFolder(dir) ? dir : QString();
}

QString hashedName(const QString &key)
{
    return QStringLiteral("pramo-")
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// A connection to the socket at path, or -1 within timeoutMs. A first instance that is stuck
// lets its queue of connections fill up, and a plain connect would then wait for ever; on Linux
// the send timeout bounds the connect as well as the write.
int connectTo(const QString &path, int timeoutMs)
{
    sockaddr_un address;
    if (!local_socket::address(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0
        || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString errorText(int error, const QString &path)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + path;
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

SingleInstance::~SingleInstance()
{
    for (QSocketNotifier *connection : findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly))
        closeConnection(connection);
    if (m_listenFd >= 0) {
        m_listener.reset();
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::listen(const QString &path)
{
    sockaddr_un address;
    if (!local_socket::address(path, address)) {
        m_notListening = QStringLiteral("the socket's path is longer than the %1 bytes a local socket allows: %2")
                             .arg(sizeof(address.sun_path) - 1)
                             .arg(path);
        return false;
    }
    // A socket left by a run that died; holding the lock makes the name ours.
    ::unlink(address.sun_path);
    const int fd = local_socket::listenOwnerOnly(address, 50);
    if (fd < 0) {
        m_notListening = errorText(errno, path);
        return false;
    }
    m_listenFd = fd;
    m_socketPath = path;
    m_listener = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_listener.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    return true;
}

void SingleInstance::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none left waiting
        }
        if (m_openConnections >= kOpenConnectionLimit) {
            ::close(fd);
            continue;
        }
        ++m_openConnections;
        auto *connection = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(connection, &QSocketNotifier::activated, this, [this, connection] { readRequest(connection); });
        QTimer::singleShot(m_idleLimitMs, connection, [this, connection] { closeConnection(connection); });
    }
}

void SingleInstance::readRequest(QSocketNotifier *connection)
{
    char chunk[1024];
    const ssize_t size = ::read(int(connection->socket()), chunk, sizeof chunk);
    if (size < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    QByteArray &pending = m_partialLines[connection];
    if (size <= 0) {
        // The sender is done: a last line without its line end counts as well.
        if (!pending.isEmpty())
            handleRequestLine(pending);
        closeConnection(connection);
        return;
    }
    pending.append(chunk, qsizetype(size));
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        const QByteArray line = pending.left(end);
        pending.remove(0, end + 1);
        handleRequestLine(line);
        // Nothing is asked after a folder.
        if (line.startsWith("open ")) {
            closeConnection(connection);
            return;
        }
    }
    if (pending.size() > kRequestLimit)
        closeConnection(connection);
}

void SingleInstance::handleRequestLine(const QByteArray &line)
{
    if (line == "raise")
        emit raiseRequested();
    else if (line.startsWith("open ") && line.size() > 5)
        emit openRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(5))));
}

void SingleInstance::closeConnection(QSocketNotifier *connection)
{
    // Both the request and the idle limit end a connection; whichever comes second finds it done.
    if (!connection->isEnabled())
        return;
    connection->setEnabled(false);
    m_partialLines.erase(connection);
    ::close(int(connection->socket()));
    --m_openConnections;
    connection->deleteLater();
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
    const int fd = connectTo(path, 200);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool SingleInstance::acquire(const QString &folder)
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
        const int fd = connectTo(socket, 1000);
        if (fd >= 0) {
            QByteArray request = "raise\n";
            if (!folder.isEmpty())
                request += "open " + folder.toUtf8().toPercentEncoding("/") + '\n';
            // The send timeout bounds this as it bounds the connect.
            for (qsizetype sent = 0; sent < request.size();) {
                const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
                if (n <= 0 && errno != EINTR)
                    break;
                sent += n > 0 ? n : 0;
            }
            ::close(fd);
        }
        return false;
    }
    listen(socket);
    return true;
}
