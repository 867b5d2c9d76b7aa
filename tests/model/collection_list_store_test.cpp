/*
 * Exercises loading and saving of a collection list against real files in a temporary folder that
 * is new for every test. A test first puts something, or nothing, at the store's path, then calls
 * load, often edits the list through list(), and calls save. It then compares the returned code,
 * the list in memory and the bytes on disk. What load found decides what save may do: after an
 * unreadable file save is refused, while after a failed write the next save is tried again.
 */
#include "model/collection_list_store.h"

#include "common/test_user.h"
#include "platform/file_error.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A file that can't be opened gives a marker text instead of empty bytes, so a check for an empty
// file can't pass on a missing or locked one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on. The
// bytes reach the disk when f is destroyed at the end, before the store opens the path.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs body with writes beyond a few bytes failing, whoever runs the test.
template <typename Body>
void withSmallFileLimit(Body body)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. With the signal ignored, the write beyond the limit
    // fails with EFBIG instead, which is the error the test wants to see.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the soft
    // one again afterwards.
    small.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &small);
    body();
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    // The signal handler comes back after it, when the limit can no longer raise the signal.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

class CollectionListStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // folder path.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(QStringLiteral("SpisS.txt")); }

    QTemporaryDir dir;
};

TEST_F(CollectionListStoreTest, DefaultPathIsInTheProgramFolder)
{
    EXPECT_EQ(CollectionListStore::defaultPath(), QDir(programFolder()).filePath(QStringLiteral("SpisS.txt")));
}

TEST_F(CollectionListStoreTest, LoadsTheFileAndRewritesItWhole)
{
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and "A" is one. The input has a byte order mark, bare LF line ends, a blank line and no line
    // end after the last line.
    write(path(), "\xEF\xBB\xBF" "A|x|C:\\D\\x\n\nB|z|C:\\D\\z");
    CollectionListStore store(path());
    EXPECT_EQ(store.load(), CollectionListStore::LoadResult::Loaded);
    EXPECT_EQ(store.errorCode(), 0);
    EXPECT_EQ(store.path(), path());
    EXPECT_EQ(store.list().groups(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    store.list().add(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("C:\\D\\y"));
    EXPECT_EQ(store.save(), 0);
    // Saving drops the byte order mark, writes CR LF after every line and keeps the blank line.
    // The new entry of group A goes to the end, not next to the other entry of that group.
    EXPECT_EQ(contents(path()), "A|x|C:\\D\\x\r\n\r\nB|z|C:\\D\\z\r\nA|y|C:\\D\\y\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SpisS.txt")}) << "no temporary left";
}

TEST_F(CollectionListStoreTest, MissingFileStartsEmptyAndIsWrittenEmpty)
{
    CollectionListStore store(path());
    EXPECT_EQ(store.load(), CollectionListStore::LoadResult::Missing);
    EXPECT_EQ(store.errorCode(), 0);
    EXPECT_TRUE(store.list().isEmpty());
    // load itself has put the empty file there; save was not called.
    ASSERT_TRUE(QFileInfo(path()).isFile());
    EXPECT_EQ(contents(path()), QByteArray());
}

TEST_F(CollectionListStoreTest, MissingFileLoadedWithoutCreatingIsOnlyReported)
{
    CollectionListStore store(path());
    // The result is Missing as with load, but here the error code says so too and the disk is left
    // alone.
    EXPECT_EQ(store.loadWithoutCreating(), CollectionListStore::LoadResult::Missing);
    EXPECT_EQ(store.errorCode(), FileError::NotFound);
    EXPECT_TRUE(store.list().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(CollectionListStoreTest, MissingFileInAFolderThatCannotHoldItReportsTheWrite)
{
    // "plain" is a regular file, so no file can be made below it, whatever rights the user has.
    write(dir.filePath(QStringLiteral("plain")), "x");
    CollectionListStore store(dir.filePath(QStringLiteral("plain/SpisS.txt")));
    EXPECT_EQ(store.load(), CollectionListStore::LoadResult::Missing);
    EXPECT_EQ(store.errorCode(), 3);
    EXPECT_TRUE(store.list().isEmpty());
}

// The name does double duty: it picks the setup and the checks in the test body, and it becomes
// the test's name. The code is expected from both load and save.
struct Unreadable {
    const char *name;
    int code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case is printed as raw bytes.
void PrintTo(const Unreadable &c, std::ostream *os) { *os << c.name; }

class CollectionListUnreadableTest : public CollectionListStoreTest,
                                     public ::testing::WithParamInterface<Unreadable> {};

// A file the program couldn't read must survive the run: nothing is written over it.
TEST_P(CollectionListUnreadableTest, IsReportedAndNeverWrittenOver)
{
    // A string_view makes the == below compare the text and not the pointers.
    const std::string_view name = GetParam().name;
    QByteArray before;
    if (name == "folder_named_like_the_file") {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("SpisS.txt")));
        write(path() + QStringLiteral("/inside"), "kept");
    } else if (name == "no_read_permission") {
        // Root reads a file whatever its permission bits, so this case needs an ordinary user. A
        // true result ends the test here, before the file is made.
        if (testenv::rerunAsTestUser())
            return;
        before = "A|x|p\r\n";
        write(path(), before);
        // Writing stays allowed. So it is the failed load that must hold save back, not a failure
        // to open the file for writing.
        QFile::setPermissions(path(), QFileDevice::WriteOwner);
    } else if (name == "dangling_link") {
        // The target is never made. Load must report the link as Unreadable and not as Missing,
        // which would let it create a file through the link.
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), path()));
    }

    CollectionListStore store(path());
    EXPECT_EQ(store.load(), CollectionListStore::LoadResult::Unreadable);
    EXPECT_EQ(store.errorCode(), GetParam().code);
    EXPECT_TRUE(store.list().isEmpty());

    store.list().add(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("q"));
    // save hands back the code of the failed load and writes nothing.
    EXPECT_EQ(store.save(), GetParam().code);
    EXPECT_EQ(store.errorCode(), GetParam().code);
    EXPECT_EQ(store.list().lines(), QStringList{QStringLiteral("A|y|q")}) << "the edit stays in memory";

    if (name == "folder_named_like_the_file") {
        EXPECT_TRUE(QFileInfo(path()).isDir());
        EXPECT_EQ(contents(path() + QStringLiteral("/inside")), "kept");
    } else if (name == "no_read_permission") {
        // Reading is allowed again first; otherwise contents() would give its marker text instead
        // of the bytes.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(contents(path()), before);
    } else if (name == "dangling_link") {
        EXPECT_TRUE(QFileInfo(path()).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
    }
    // Only the file itself, kept as it was; the folder case is no file.
    const QStringList kept = name == "folder_named_like_the_file" ? QStringList() : QStringList{QFileInfo(path()).fileName()};
    // QDir::System is needed for the broken link, which QDir::Files alone leaves out on Unix.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), kept) << "no temporary left";
}

INSTANTIATE_TEST_SUITE_P(Files, CollectionListUnreadableTest,
                         ::testing::Values(Unreadable{"folder_named_like_the_file", 160},
                                           Unreadable{"no_read_permission", 5}, Unreadable{"dangling_link", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CollectionListStoreTest, FailedWriteReturnsTheCodeAndKeepsTheList)
{
    // These 7 bytes fit under the 8-byte limit used below. The entry added later takes the file
    // past it, so the save must fail.
    const QByteArray old = "A|x|p\r\n";
    write(path(), old);
    CollectionListStore store(path());
    ASSERT_EQ(store.load(), CollectionListStore::LoadResult::Loaded);
    store.list().add(QStringLiteral("Группа"), QStringLiteral("Сборник"), QStringLiteral("/a/long/folder/path"));

    int code = 0;
    // The code is carried out of the lambda and checked once the limit is lifted, so the checks
    // don't run under it.
    withSmallFileLimit([&] { code = store.save(); });
    // A write error, and the file-size limit as its cause.
    EXPECT_EQ(fileErrorTableCode(code), FileError::WriteFailed);
    // One number carries both the table code and the system's errno; a separate function takes out
    // each.
    EXPECT_EQ(fileErrorReason(code), EFBIG);
    EXPECT_EQ(store.errorCode(), code);
    EXPECT_EQ(contents(path()), old) << "the old file stays";
    EXPECT_EQ(store.list().lines().size(), 2) << "the list stays in memory";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SpisS.txt")}) << "no temporary left";

    // A failed write does not forbid the next one.
    EXPECT_EQ(store.save(), 0);
    // A successful save clears the code the failed one left.
    EXPECT_EQ(store.errorCode(), 0);
    EXPECT_EQ(contents(path()), QByteArray("A|x|p\r\nГруппа|Сборник|/a/long/folder/path\r\n"));
}

} // namespace
