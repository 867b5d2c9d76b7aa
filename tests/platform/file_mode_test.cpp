// Who may read a file the program makes: a copy is as open as its original, a new file no more
// open than the files beside it and than the umask allows.
#include "platform/damaged_copy.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

void makeFile(const QString &path, mode_t mode)
{
    ASSERT_EQ(writeFileWhole(path, "{\\rtf1 damaged"), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The umask of the test, and the earlier one back afterwards.
class WithUmask {
public:
    explicit WithUmask(mode_t mask) : m_earlier(::umask(mask)) {}
    ~WithUmask() { ::umask(m_earlier); }

private:
    mode_t m_earlier;
};

struct CopyCase {
    const char *name;
    mode_t original;
    mode_t umask;
};

void PrintTo(const CopyCase &c, std::ostream *os) { *os << c.name; }

class DamagedCopyMode : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DamagedCopyMode, IsThatOfTheOriginal)
{
    const CopyCase &c = GetParam();
    const WithUmask mask(c.umask);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = dir.filePath(QStringLiteral("MSaaaa"));
    makeFile(original, c.original);

    const DamagedCopy copy = keepDamagedCopy(original);
    ASSERT_TRUE(copy.kept());
    EXPECT_EQ(copy.path, original + QStringLiteral(".damaged"));
    EXPECT_EQ(modeOf(copy.path), c.original);
}

INSTANTIATE_TEST_SUITE_P(Modes, DamagedCopyMode, ::testing::Values(
    CopyCase{"PrivateFile", 0600, 022},
    CopyCase{"GroupMayRead", 0640, 022},
    CopyCase{"OpenFileUnderAStrictUmask", 0644, 077}),
    [](const auto &info) { return std::string(info.param.name); });

// A copy kept by an earlier run, more open than the original is now, is closed to match it.
TEST(EarlierDamagedCopy, IsNoMoreOpenThanTheOriginal)
{
    const WithUmask mask(022);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = dir.filePath(QStringLiteral("SpisTree.txt"));
    makeFile(original, 0644);
    ASSERT_TRUE(keepDamagedCopy(original).kept());
    ASSERT_EQ(::chmod(QFile::encodeName(original).constData(), 0600), 0);

    const DamagedCopy again = keepDamagedCopy(original);
    EXPECT_EQ(again.path, original + QStringLiteral(".damaged"));
    EXPECT_EQ(modeOf(again.path), 0600u);
}

struct NewFileCase {
    const char *name;
    mode_t umask;
    mode_t beside;    // the mode of a file beside the new one; 0: none
    mode_t above;     // the mode of a file in the folder above; 0: none
    mode_t expected;
};

void PrintTo(const NewFileCase &c, std::ostream *os) { *os << c.name; }

class NewFileMode : public ::testing::TestWithParam<NewFileCase> {};

// The new file is Res/MSbbbb; beside it may lie Res/MSaaaa, above it SpisTree.txt.
TEST_P(NewFileMode, IsNoMoreOpenThanTheCollectionsFilesAndTheUmask)
{
    const NewFileCase &c = GetParam();
    const WithUmask mask(c.umask);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString res = dir.filePath(QStringLiteral("Res"));
    ASSERT_TRUE(QDir().mkpath(res));
    if (c.beside)
        makeFile(res + QStringLiteral("/MSaaaa"), c.beside);
    if (c.above)
        makeFile(dir.filePath(QStringLiteral("SpisTree.txt")), c.above);

    const QString path = res + QStringLiteral("/MSbbbb");
    ASSERT_EQ(writeFileWhole(path, "text"), 0);
    EXPECT_EQ(modeOf(path), c.expected);
    // A save over it keeps what it has.
    ASSERT_EQ(writeFileWhole(path, "more text"), 0);
    EXPECT_EQ(modeOf(path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, NewFileMode, ::testing::Values(
    NewFileCase{"AlonePlainUmask", 022, 0, 0, 0644},
    NewFileCase{"BesideAPrivateFile", 022, 0600, 0644, 0600},
    NewFileCase{"FirstInResBesideAPrivateTree", 022, 0, 0600, 0600},
    NewFileCase{"BesideGroupFiles", 022, 0640, 0, 0640},
    NewFileCase{"NeverWiderThanTheUmask", 077, 0666, 0, 0600},
    NewFileCase{"NoExecuteFromAnExecutableFile", 022, 0755, 0, 0644}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
