// A mapped file gives what readFileWhole gives, and a file cut short under it reads as zeros
// instead of ending the process.
#include "platform/file_error.h"
#include "platform/mapped_file.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The checks are EXPECT because ASSERT can't be used in a function that returns a value. The file
// is closed, and so flushed, on return, before a caller maps or truncates it.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

TEST(MappedFile, AgreesWithReadFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Page size differs between systems, so the sizes below are derived from it.
    const long page = sysconf(_SC_PAGESIZE);
    // A FIFO without a writer can make a plain open for reading wait forever; both readers must
    // return from it.
    const QString fifo = dir.filePath(QStringLiteral("MSfifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        qint64 limit;
    };
    // The sizes sit around page boundaries: none, part of a page, exactly one, and three with five
    // bytes over. The "page" file also equals its limit and must be accepted, while 101 bytes
    // against 100 must not.
    const Case cases[] = {
        {writeFile(dir, "empty", {}), 100},
        {writeFile(dir, "small", "{\\rtf1 Привет}"), 100},
        {writeFile(dir, "page", QByteArray(page, 'x')), page},
        {writeFile(dir, "pages", QByteArray(3 * page + 5, 'y')), 4 * page},
        {writeFile(dir, "large", QByteArray(101, 'z')), 100},
        {dir.filePath(QStringLiteral("missing")), 100},
        {dir.path(), 100},
        {fifo, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray expected;
        // readFileWhole supplies the expected code and bytes, so failures too must match, down to
        // the content left behind.
        const int code = readFileWhole(c.path, &expected, c.limit);
        MappedFile mapped;
        EXPECT_EQ(mapped.open(c.path, c.limit), code);
        EXPECT_EQ(mapped.bytes(), expected);
        EXPECT_FALSE(mapped.wasCutShort());
    }
}

TEST(MappedFile, AFileCutShortReadsAsZerosAndSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long page = sysconf(_SC_PAGESIZE);
    const QString path = writeFile(dir, "cut", QByteArray(4 * page, 'a'));
    const QString other = writeFile(dir, "other", QByteArray(2 * page, 'b'));
    MappedFile mapped;
    // A second mapping shows that the damage is recorded for each file separately.
    MappedFile untouched;
    ASSERT_EQ(mapped.open(path, kReadWholeLimit), 0);
    ASSERT_EQ(untouched.open(other, kReadWholeLimit), 0);
    // The file shrinks after it was mapped. Touching a page wholly beyond the new end raises
    // SIGBUS, which the mapping has to absorb.
    ASSERT_EQ(truncate(QFile::encodeName(path).constData(), page), 0);

    const QByteArray bytes = mapped.bytes();
    // The size stays at the four pages mapped at opening, though only one is left in the file.
    ASSERT_EQ(bytes.size(), 4 * page);
    qsizetype zeros = 0;
    for (char c : bytes)
        zeros += c == 0;
    EXPECT_EQ(bytes.left(page), QByteArray(page, 'a'));
    // Page one keeps its letters and the other three read as zeros, 4 - 1 = 3 pages.
    EXPECT_EQ(zeros, 3 * page);
    EXPECT_TRUE(mapped.wasCutShort());
    EXPECT_EQ(untouched.bytes(), QByteArray(2 * page, 'b'));
    EXPECT_FALSE(untouched.wasCutShort());
}

// The guard takes only its own mappings: any other bus error still ends the process.
TEST(MappedFileDeathTest, OtherBusErrorsStillEndTheProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long page = sysconf(_SC_PAGESIZE);
    const QString path = writeFile(dir, "theirs", QByteArray(2 * page, 'c'));
    // One guarded mapping stays open, so the fault below happens while there is something to
    // guard.
    MappedFile ours;
    ASSERT_EQ(ours.open(writeFile(dir, "ours", "x"), 100), 0);
    // The block runs in a child process. Its own mmap loses its file, and reading the second page
    // raises SIGBUS; volatile keeps that unused read from being dropped. If the read got through,
    // the exit with 0 would count as not dying and fail the test.
    EXPECT_DEATH(
        {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            auto *p = static_cast<volatile const char *>(mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fd, 0));
            if (ftruncate(::open(QFile::encodeName(path).constData(), O_WRONLY), 0) == 0)
                (void)p[page];
            std::fprintf(stderr, "survived\n");
            std::_Exit(0);
        },
        "");
}

} // namespace
