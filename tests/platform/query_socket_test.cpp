#include "platform/query_socket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The test's window socket: it answers where a test made it, and nowhere else.
namespace {

// What the socket at path answers to question, the event loop running meanwhile; empty when
// nothing listens.
QByteArray ask(const QString &path, const QByteArray &question)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return {};
    }
    ::send(fd, question.constData(), size_t(question.size()), MSG_NOSIGNAL);
    QByteArray answer;
    for (const QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        char chunk[256];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n == 0)
            break;
        if (n > 0)
            answer.append(chunk, qsizetype(n));
    }
    ::close(fd);
    return answer;
}

} // namespace

TEST(QuerySocket, AnswersEachQuestionInAPrivateFolderOnly)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(run));
    ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0700), 0);
    QList<QByteArray> heard;
    const auto answer = [&heard](const QByteArray &question) {
        heard << question;
        return QByteArray("answer to ") + question;
    };

    {
        QuerySocket socket(answer);
        const QString path = QDir(run).filePath(QStringLiteral("window"));
        ASSERT_TRUE(socket.listen(path));
        EXPECT_EQ(ask(path, "state\n"), "answer to state");
        EXPECT_EQ(ask(path, "show 0/1\nmore"), "answer to show 0/1");
        // A question that never ends is dropped unanswered.
        EXPECT_EQ(ask(path, QByteArray(QuerySocket::kQuestionLimit + 10, 'x')), QByteArray());
        EXPECT_EQ(heard, (QList<QByteArray>{"state", "show 0/1"}));
    }

    // Where another user could reach it, nothing listens; nor without the environment's word.
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    QuerySocket socket(answer);
    EXPECT_FALSE(socket.listen(QDir(open).filePath(QStringLiteral("window"))));
    EXPECT_FALSE(socket.listen(QStringLiteral("window")));
    qunsetenv(QuerySocket::kEnvironment);
    EXPECT_FALSE(socket.listenFromEnvironment());
    EXPECT_FALSE(socket.isListening());
}
