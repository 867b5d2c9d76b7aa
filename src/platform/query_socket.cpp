/*
 * Serves one-line questions over a local socket from the Qt event loop. The listening notifier
 * leads to acceptPending, which gives each connection a child QSocketNotifier; that notifier
 * carries the text received so far and a closed mark as properties, so there is no separate
 * connection list. A connection ends either in read, once a newline has come and the answer is
 * sent, or in close, on the idle limit, end of input, an error or destruction. Both ways set the
 * closed mark first, so that a descriptor is closed once.
 */
#include "platform/query_socket.h"

#include "platform/local_socket.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kConnectionLimit = 4;
// Counted from the accept and not restarted by later reads, so a slow asker has two seconds in all
// to finish its line.
constexpr int kIdleLimitMs = 2000;

} // namespace

QuerySocket::QuerySocket(Answer answer, QObject *parent) : QObject(parent), m_answer(std::move(answer)) {}

QuerySocket::~QuerySocket()
{
    // m_listener has no parent, so this search finds connections only.
    for (QSocketNotifier *connection : findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly))
        close(connection);
    if (m_listenFd >= 0) {
        m_listener.reset();
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool QuerySocket::listenFromEnvironment()
{
    const QString path = qEnvironmentVariable(kEnvironment);
    return !path.isEmpty() && listen(path);
}

bool QuerySocket::listen(const QString &path)
{
    const QFileInfo info(path);
    sockaddr_un address;
    if (m_listenFd >= 0 || !info.isAbsolute() || !local_socket::isPrivateFolder(info.path())
        || !local_socket::address(path, address))
        return false;
    // A socket left by a run that was killed; nothing else at the path is ever removed.
    struct stat st {};
    // The old name has to go first, since binding to an existing path fails.
    if (::lstat(address.sun_path, &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(address.sun_path);
    const int fd = local_socket::listenOwnerOnly(address, 8);
    if (fd < 0)
        return false;
    m_listenFd = fd;
    m_path = path;
    m_listener = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_listener.get(), &QSocketNotifier::activated, this, &QuerySocket::acceptPending);
    return true;
}

void QuerySocket::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Finished connections are unparented at once, so the children counted here are the ones
        // still open; a fifth is accepted and dropped, which keeps it from waiting in the queue.
        if (findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly).size() >= kConnectionLimit) {
            ::close(fd);
            continue;
        }
        auto *connection = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connection->setProperty("question", QByteArray());
        connect(connection, &QSocketNotifier::activated, this, [this, connection] { read(connection); });
        // The notifier is the timer's context object, so the call is dropped if the connection is
        // deleted first.
        QTimer::singleShot(kIdleLimitMs, connection, [this, connection] { close(connection); });
    }
}

void QuerySocket::read(QSocketNotifier *connection)
{
    const int fd = int(connection->socket());
    char chunk[kQuestionLimit];
    const ssize_t size = ::read(fd, chunk, sizeof chunk);
    // Nothing to take yet; the notifier fires again when there is.
    if (size < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    QByteArray question = connection->property("question").toByteArray();
    if (size > 0)
        question.append(chunk, qsizetype(size));
    const qsizetype end = question.indexOf('\n');
    // Without a newline, 256 bytes held still wait for more, while a 257th byte, end of input or a
    // read error goes on to the close below.
    if (end < 0 && size > 0 && question.size() <= kQuestionLimit) {
        connection->setProperty("question", question);
        return;
    }
    if (end < 0)
        return close(connection);
    // Done with before the answer: what it shows may open a window whose loop would read the
    // connection again, or end it at its idle limit, while the answer is made.
    connection->setProperty("closed", true);
    connection->setEnabled(false);
    const QByteArray answer = m_answer(question.left(end).trimmed());
    // The asker waits for the whole answer; a blocking send with a time limit writes it.
    ::fcntl(fd, F_SETFL, 0);
    const timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // A send may take only part: if 600 of 1000 bytes went, the next round offers the other 400.
    // An interrupted send adds nothing and is tried again.
    for (qsizetype sent = 0; sent < answer.size();) {
        const ssize_t n = ::send(fd, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
        if (n <= 0 && errno != EINTR)
            break;
        sent += n > 0 ? n : 0;
    }
    ::close(fd);
    // Unparenting frees the place under the connection limit now; deletion waits because this runs
    // inside the notifier's own signal.
    connection->setParent(nullptr);
    connection->deleteLater();
}

void QuerySocket::close(QSocketNotifier *connection)
{
    // A second close could hit an unrelated file that has since been given the same descriptor
    // number.
    if (connection->property("closed").toBool())
        return;
    connection->setProperty("closed", true);
    connection->setEnabled(false);
    ::close(int(connection->socket()));
    connection->setParent(nullptr);
    connection->deleteLater();
}
