// A save is only done once the rename that put the new file in place is on the disk too: the
// folder is synced after the rename. The test binary is linked with fsync and rename wrapped
// (tests/CMakeLists.txt), so that the calls are seen in their order.
#include "platform/damaged_copy.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

namespace {

// "fsync PATH" and "rename PATH" in the order of the calls, PATH the file or folder synced and
// the new name of the rename.
QStringList g_calls;
// The error a sync of a folder meets; 0: none.
int g_folderSyncError = 0;

QString pathOfDescriptor(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

} // namespace

extern "C" {
int __real_fsync(int fd);
int __real_rename(const char *from, const char *to);

int __wrap_fsync(int fd)
{
    const QString path = pathOfDescriptor(fd);
    g_calls << QStringLiteral("fsync ") + path;
    if (g_folderSyncError && QFileInfo(path).isDir()) {
        errno = g_folderSyncError;
        return -1;
    }
    return __real_fsync(fd);
}

int __wrap_rename(const char *from, const char *to)
{
    const int result = __real_rename(from, to);
    if (result == 0)
        g_calls << QStringLiteral("rename ") + QFileInfo(QFile::decodeName(to)).absoluteFilePath();
    return result;
}
}

namespace {

// Whether "after" comes later in the calls than "before".
bool comesAfter(const QString &before, const QString &after)
{
    const qsizetype first = g_calls.indexOf(before);
    return first >= 0 && g_calls.indexOf(after, first + 1) > first;
}

TEST(FolderSync, FollowsTheRenameOfEverySave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString tree = folder + QStringLiteral("/SpisTree.txt");

    // A new file and a file replaced.
    for (const char *content : {"R|0|Раздел|0|\r\n", "R|0|Другой|0|\r\n"}) {
        g_calls.clear();
        ASSERT_EQ(writeFileWhole(tree, content), 0);
        EXPECT_TRUE(comesAfter(QStringLiteral("rename ") + tree, QStringLiteral("fsync ") + folder))
            << g_calls.join(QLatin1Char('\n')).toStdString();
    }
}

// The disk failing the folder's sync is said, though the new file is in place: it may not outlast
// a power cut. A file system that can't sync folders at all is no failure.
TEST(FolderSync, AFailureOfTheDiskIsSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = dir.filePath(QStringLiteral("SpisTree.txt"));
    ASSERT_EQ(writeFileWhole(tree, "old"), 0);
    const struct {
        int error;
        int code;
    } cases[] = {{EIO, 101 | (EIO << kFileErrorReasonShift)}, {EINVAL, 0}, {EBADF, 0}};
    for (const auto &c : cases) {
        g_folderSyncError = c.error;
        EXPECT_EQ(writeFileWhole(tree, "new"), c.code) << c.error;
        g_folderSyncError = 0;
        QByteArray bytes;
        ASSERT_EQ(readFileWhole(tree, &bytes), 0);
        EXPECT_EQ(bytes, "new");
        ASSERT_EQ(writeFileWhole(tree, "old"), 0);
    }
}

TEST(FolderSync, KeepsADamagedCopyOnTheDiskBeforeTheOriginalIsWrittenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString original = folder + QStringLiteral("/MSaaaa");
    ASSERT_EQ(writeFileWhole(original, "{\\rtf1 damaged"), 0);

    g_calls.clear();
    const DamagedCopy copy = keepDamagedCopy(original);
    ASSERT_TRUE(copy.kept());
    EXPECT_TRUE(comesAfter(QStringLiteral("fsync ") + copy.path, QStringLiteral("fsync ") + folder))
        << g_calls.join(QLatin1Char('\n')).toStdString();
}

} // namespace
