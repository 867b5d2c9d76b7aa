// readFileWhole takes only a regular file, and no more of it than its caller's bound.
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    EXPECT_EQ(readInChild(fifo, kReadWholeLimit), FileError::NotRegular);
    EXPECT_EQ(readInChild(zero, 1024), FileError::NotRegular);
    EXPECT_EQ(readInChild(dir.path(), kReadWholeLimit), FileError::NotRegular);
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
    SizeCase{"OneByteOver", 9, FileError::TooLarge},
    SizeCase{"NothingAllowed", 0, FileError::TooLarge},
    SizeCase{"Default", kReadWholeLimit, 0}));

TEST(ReadFileWhole, MissingFile)
{
    QByteArray bytes;
    EXPECT_EQ(readFileWhole(QStringLiteral("/nonexistent/MSab12"), &bytes), 2);
}

TEST(WriteFileWhole, KeepsTheOldFilesPermissionsAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SpisTree.txt"));
    ASSERT_EQ(writeFileWhole(path, "old"), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_EQ(writeFileWhole(path, "new"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    QByteArray bytes;
    ASSERT_EQ(readFileWhole(path, &bytes), 0);
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SpisTree.txt")});
    // A name near the limit of 255 bytes still has room for the temporary file beside it.
    const QString longName = dir.filePath(QString(120, QChar(0x0414)) + QStringLiteral("12345"));
    EXPECT_EQ(writeFileWhole(longName, "long"), 0);
    ASSERT_EQ(readFileWhole(longName, &bytes), 0);
    EXPECT_EQ(bytes, "long");
    ASSERT_TRUE(QFile::remove(longName));
    // A folder that isn't there is an error, and nothing is made.
    EXPECT_NE(writeFileWhole(dir.filePath(QStringLiteral("нет/MSab12")), "x"), 0);
}

struct LeftoverCase {
    const char *name;
    bool leftover;
};

void PrintTo(const LeftoverCase &c, std::ostream *os) { *os << c.name; }

class SaveLeftoverName : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(SaveLeftoverName, IsToldFromTheUsersFiles)
{
    EXPECT_EQ(isSaveLeftover(QString::fromUtf8(GetParam().name)), GetParam().leftover);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveLeftoverName, ::testing::Values(
    LeftoverCase{"SpisTree.txt.pramo-save-aB3xY9", true},
    LeftoverCase{"MSab12.pramo-save-000000", true},
    LeftoverCase{"SpisTree.txt.wTrZIA", false},          // another writer's temporary name
    LeftoverCase{"SpisTree.txt.backup", false},
    LeftoverCase{"MSab12.pramo-save-abc", false},        // too short
    LeftoverCase{"MSab12.pramo-save-abcdefg", false},    // too long
    LeftoverCase{"MSab12.pramo-save-abc-de", false},
    LeftoverCase{"MSab12.pramo-save-абвгде", false},
    LeftoverCase{".pramo-save-abcdef", false},           // names no file
    // What a sync tool receives one of our temporary files into is the tool's.
    LeftoverCase{".syncthing.MSab12.pramo-save-aB3xY9.tmp", false},
    LeftoverCase{"~syncthing~MSab12.pramo-save-aB3xY9.tmp", false}));

TEST(RemoveSaveLeftovers, RemovesOnlyOurRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    const QStringList kept = {QStringLiteral("SpisTree.txt"), QStringLiteral("SpisTree.txt.backup"),
                              QStringLiteral("MSab12.pramo-save-abc")};
    for (const QString &name : kept + QStringList{QStringLiteral("SpisTree.txt.pramo-save-Zz09aB"),
                                                  QStringLiteral("MSab12.pramo-save-q1w2e3")})
        ASSERT_EQ(writeFileWhole(dir.filePath(name), "x"), 0);
    const QString sub = dir.filePath(QStringLiteral("inner"));
    ASSERT_TRUE(QDir().mkpath(sub + QStringLiteral("/MSab12.pramo-save-folder")));
    ASSERT_EQ(writeFileWhole(outside, "keep"), 0);
    ASSERT_TRUE(QFile::link(outside, sub + QStringLiteral("/SpisTree.txt.pramo-save-linked")));
    ASSERT_EQ(writeFileWhole(sub + QStringLiteral("/MSab12.pramo-save-deeper"), "x"), 0);

    EXPECT_EQ(removeSaveLeftovers(dir.path()), 2);
    QStringList expected = kept + QStringList{QStringLiteral("outside.txt")};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    // A link and a folder with our name stay; so does what lies below the folder asked for.
    EXPECT_EQ(removeSaveLeftovers(sub), 1);
    EXPECT_TRUE(QFileInfo(sub + QStringLiteral("/SpisTree.txt.pramo-save-linked")).isSymLink());
    EXPECT_TRUE(QFileInfo(sub + QStringLiteral("/MSab12.pramo-save-folder")).isDir());
    QByteArray bytes;
    ASSERT_EQ(readFileWhole(outside, &bytes), 0);
    EXPECT_EQ(bytes, "keep");
}

} // namespace
