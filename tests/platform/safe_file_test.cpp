// readFileWhole takes only a regular file, and no more of it than its caller's bound.
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The read runs in a child process: a regression that blocks on a FIFO or reads a device without
// end is killed after ten seconds and fails, instead of holding the suite.
int readInChild(const QString &path, qint64 sizeLimit)
{
    const pid_t child = fork();
    if (child == 0) {
        QByteArray bytes;
        _exit(readFileWhole(path, &bytes, sizeLimit));
    }
    for (int waited = 0; waited < 100; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -2; // hung
}

TEST(ReadFileWhole, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("MSfifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("MSzero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));

    // A FIFO with no writer, and a device that never ends (a small bound, so that only the
    // check of the file's type gives the expected answer).
    EXPECT_EQ(readInChild(fifo, kReadWholeLimit), kFileErrorNotRegular);
    EXPECT_EQ(readInChild(zero, 1024), kFileErrorNotRegular);
    EXPECT_EQ(readInChild(dir.path(), kReadWholeLimit), kFileErrorNotRegular);
}

struct SizeCase {
    const char *name;
    qint64 sizeLimit;
    int code;
};

void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

class ReadFileWholeSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ReadFileWholeSize, KeepsToTheBound)
{
    const SizeCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("IMdata"));
    const QByteArray content("0123456789");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QByteArray bytes;
    EXPECT_EQ(readFileWhole(path, &bytes, c.sizeLimit), c.code);
    EXPECT_EQ(bytes, c.code == 0 ? content : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Bounds, ReadFileWholeSize, ::testing::Values(
    SizeCase{"AtTheBound", 10, 0},
    SizeCase{"OneByteOver", 9, kFileErrorTooLarge},
    SizeCase{"NothingAllowed", 0, kFileErrorTooLarge},
    SizeCase{"Default", kReadWholeLimit, 0}));

TEST(ReadFileWhole, MissingFile)
{
    QByteArray bytes;
    EXPECT_EQ(readFileWhole(QStringLiteral("/nonexistent/MSab12"), &bytes), 2);
}

} // namespace
