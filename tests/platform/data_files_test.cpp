/*
 * These tests pin the order in which folders are searched for a help file: the executable's
 * folder, the program folder, then the shared data of the installation prefix. Each case builds
 * the folders under a temporary root, puts the file in some of them and compares the path
 * returned. The last two tests pass fixed paths and need no files.
 */
#include "platform/data_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// An installed layout: prefix/bin holds the executable, prefix/share/pramo the data files, and
// the program folder lies elsewhere; a file of the same name also waits in the current folder.
struct LookupCase {
    const char *name;
    std::vector<const char *> holders; // of "bin", "home", "share", "current"
    // A key of the same folder map as the holders. It names a folder even when the file is
    // nowhere, because the lookup still answers with a path.
    const char *found;   // where the answer points
};

void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.name; }

class HelpLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(HelpLookup, TakesTheFirstFolderThatHoldsTheFile)
{
    const LookupCase &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    const QMap<QString, QString> folders = {{QStringLiteral("bin"), r.filePath(QStringLiteral("prefix/bin"))},
                                            {QStringLiteral("home"), r.filePath(QStringLiteral("home"))},
                                            {QStringLiteral("share"), r.filePath(QStringLiteral("prefix/share/pramo"))},
                                            {QStringLiteral("current"), r.filePath(QStringLiteral("current"))}};
    // All four folders exist in every case, so only the presence of the file can decide the
    // answer.
    for (const QString &folder : folders)
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *holder : c.holders) {
        // Opening for writing creates an empty file, which is enough for a lookup by name.
        QFile f(QDir(folders.value(QString::fromLatin1(holder))).filePath(QStringLiteral("Краткое.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The current folder belongs to the whole process. It is put back before the comparison, so a
    // mismatch can't leave later tests in a folder that is about to be removed.
    const QString earlier = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folders.value(QStringLiteral("current"))));
    const QString path = findHelpFile(QStringLiteral("Краткое.pdf"), folders.value(QStringLiteral("bin")),
                                      folders.value(QStringLiteral("home")));
    QDir::setCurrent(earlier);
    EXPECT_EQ(path.toStdString(),
              QDir(folders.value(QString::fromLatin1(c.found))).filePath(QStringLiteral("Краткое.pdf")).toStdString());
}

// The last two cases expect the program folder although it doesn't hold the file: a copy in the
// current folder counts the same as no copy.
INSTANTIATE_TEST_SUITE_P(
    Folders, HelpLookup,
    testing::Values(LookupCase{"beside_the_executable_first", {"bin", "home", "share"}, "bin"},
                    LookupCase{"then_the_program_folder", {"home", "share"}, "home"},
                    LookupCase{"then_the_installed_data", {"share", "current"}, "share"},
                    LookupCase{"never_the_current_folder", {"current"}, "home"},
                    LookupCase{"nowhere_names_the_program_folder", {}, "home"}),
    [](const testing::TestParamInfo<LookupCase> &info) { return std::string(info.param.name); });

// The absolute name comes back unchanged, joined to neither folder.
TEST(HelpLookup, ANameWithAFolderIsTakenAsItStands)
{
    EXPECT_EQ(findHelpFile(QStringLiteral("/opt/docs/x.pdf"), QStringLiteral("/usr/bin"), QStringLiteral("/home/u")),
              QStringLiteral("/opt/docs/x.pdf"));
}

// The second folder is derived from the parent of the first: /opt/pramo/bin has the prefix
// /opt/pramo, to which share/pramo is added.
TEST(DataFolders, BesideTheExecutableThenShareOfItsPrefix)
{
    EXPECT_EQ(dataFolders(QStringLiteral("/opt/pramo/bin")),
              QStringList({QStringLiteral("/opt/pramo/bin"), QStringLiteral("/opt/pramo/share/pramo")}));
}

} // namespace
