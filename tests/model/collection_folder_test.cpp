/*
 * Checks which folder counts as a collection, where a node's data reference leads, how a new data
 * file is named and which paths may be changed. Most expectations sit in tables, one test per row,
 * and a test that needs files builds them in a temporary folder of its own. An empty folder name
 * stands for no open collection throughout: no data file path comes of it and no change is
 * allowed.
 */
#include "model/collection_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file; its folder must exist. A failed assertion here leaves only this helper,
// and the test that called it goes on, marked as failed.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// res and resFile claim the same name, and so do treeFile and treeDir, so a row sets at most one
// of each pair.
struct FolderCase {
    const char *name;
    bool res;       // Res is a folder
    bool resFile;   // Res is a file
    bool treeFile;  // SpisTree.txt is a file
    bool treeDir;   // SpisTree.txt is a folder
    bool collection;
};

void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.name; }

class FolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderTest, RecognisesACollection)
{
    const FolderCase &c = GetParam();
    QTemporaryDir dir;
    QDir d(dir.path());
    if (c.res) {
        ASSERT_TRUE(d.mkdir(QStringLiteral("Res")));
    }
    if (c.resFile)
        touch(d.filePath(QStringLiteral("Res")));
    if (c.treeFile)
        touch(d.filePath(QStringLiteral("SpisTree.txt")));
    if (c.treeDir) {
        ASSERT_TRUE(d.mkdir(QStringLiteral("SpisTree.txt")));
    }
    EXPECT_EQ(CollectionFolder::isCollection(dir.path(), QStringLiteral("SpisTree.txt")), c.collection);
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderTest,
                         ::testing::Values(FolderCase{"res_and_tree_file", true, false, true, false, true},
                                           FolderCase{"tree_file_only", false, false, true, false, false},
                                           FolderCase{"res_only", true, false, false, false, false},
                                           FolderCase{"res_is_a_file", false, true, true, false, false},
                                           FolderCase{"tree_file_is_a_folder", true, false, false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CollectionFolder, OtherTreeFileName)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Res"));
    touch(QDir(dir.path()).filePath(QStringLiteral("Other.txt")));
    EXPECT_TRUE(CollectionFolder::isCollection(dir.path(), QStringLiteral("Other.txt")));
    EXPECT_FALSE(CollectionFolder::isCollection(dir.path(), QStringLiteral("SpisTree.txt")));
}

struct RefCase {
    const char *name;
    const char *dataRef;
    const char *path; // below the collection folder; empty: no data file path
};

void PrintTo(const RefCase &c, std::ostream *os) { *os << c.name; }

class DataFilePathTest : public ::testing::TestWithParam<RefCase> {};

TEST_P(DataFilePathTest, StaysInsideRes)
{
    const RefCase &c = GetParam();
    const QString folder = QStringLiteral("/data/Книга");
    // An empty path in the table stands for an empty result, not for the folder itself. The folder
    // is never created here, as the answer must come from the text alone.
    const QString expected = *c.path ? folder + QLatin1Char('/') + QString::fromUtf8(c.path) : QString();
    EXPECT_EQ(CollectionFolder::dataFilePath(folder, QString::fromUtf8(c.dataRef)), expected);
}

// The name runs from the first @ to the next one or the end, so IM@IMab12@x gives IMab12. A name
// with a slash or backslash, or one that is just . or .., gives no path, while a..b is an ordinary
// name.
INSTANTIATE_TEST_SUITE_P(
    Refs, DataFilePathTest,
    ::testing::Values(RefCase{"named", "MS@MSab12", "Res/MSab12"}, RefCase{"never_saved", "MS@", ""},
                      RefCase{"parent_folder", "MS@..", ""}, RefCase{"this_folder", "MS@.", ""},
                      RefCase{"climbs_out", "MS@../../etc/passwd", ""}, RefCase{"absolute", "MS@/etc/passwd", ""},
                      RefCase{"sub_folder", "MS@a/b", ""}, RefCase{"backslash", "MS@..\\x", ""},
                      RefCase{"dots_inside_a_name", "MR@a..b", "Res/a..b"},
                      RefCase{"second_at_ends_the_name", "IM@IMab12@x", "Res/IMab12"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CollectionFolder, NoDataFileWithoutAnOpenCollection)
{
    // Joining the parts regardless would give /Res/MSab12, a place at the root of the file system.
    EXPECT_TRUE(CollectionFolder::dataFilePath(QString(), QStringLiteral("MS@MSab12")).isEmpty());
}

TEST(DataFileName, DrawsAgainWhileTheNameIsTaken)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Res"));
    touch(QDir(dir.path()).filePath(QStringLiteral("Res/MSaaaa")));
    // A name a sync tool is receiving a file under is taken too.
    touch(QDir(dir.path()).filePath(QStringLiteral("Res/.syncthing.MSbbbb.tmp")));
    // a a a a, b b b b, then 9 z 0 a: the third name is free.
    const QList<int> draws{0, 0, 0, 0, 1, 1, 1, 1, 35, 25, 26, 0};
    int next = 0;
    const auto random = [&](int bound) {
        // 26 letters and 10 digits: 0 to 25 stand for a to z and 26 to 35 for 0 to 9, so 35, 25,
        // 26, 0 spells 9z0a.
        EXPECT_EQ(bound, 36);
        return draws[next++];
    };
    EXPECT_EQ(CollectionFolder::newDataFileName(dir.path(), QStringLiteral("MS"), random), QStringLiteral("MS9z0a"));
    // All 12 draws are used, four for each of three names: both taken names were tried, and
    // nothing was drawn after the free one.
    EXPECT_EQ(next, draws.size());
}

TEST(DataFileName, KindCodeAndFourCharacters)
{
    QTemporaryDir dir;
    const QRegularExpression form(QStringLiteral("^IM[a-z0-9]{4}$"));
    // No generator is passed, so the names come from the default one and only their form can be
    // checked.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(form.match(CollectionFolder::newDataFileName(dir.path(), QStringLiteral("IM"))).hasMatch());
}

} // namespace

namespace {

// What the program may replace or delete: files whose real place is inside the collection's
// folder, never through a link.
struct ChangeCase {
    const char *name;
    const char *path; // relative to the collection folder
    bool mayChange;
};

void PrintTo(const ChangeCase &c, std::ostream *os) { *os << c.name; }

class MayChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(MayChangeTest, OnlyInsideTheCollection)
{
    const ChangeCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Дом/Res/sub")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Чужое")));
    touch(root.filePath(QStringLiteral("Дом/Res/MSab12")));
    touch(root.filePath(QStringLiteral("Чужое/MSout1")));
    // The first argument is what the link points to, the second is the link itself.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Чужое/MSout1")), root.filePath(QStringLiteral("Дом/Res/MSlink"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Дом/Res/MSab12")), root.filePath(QStringLiteral("Дом/Res/MSin12"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Чужое")), root.filePath(QStringLiteral("Дом/Out"))));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Дом")), root.filePath(QStringLiteral("Ярлык"))));

    // The collection opened through a link to its folder is the same collection.
    for (const char *opened : {"Дом", "Ярлык"}) {
        const QString resolved = CollectionFolder::resolvedFolder(root.filePath(QString::fromUtf8(opened)));
        // The path keeps the name the collection was opened by, while resolved is its real place,
        // so through the link mayChange() has to resolve the path's folder before it compares the
        // two.
        const QString path = root.filePath(QString::fromUtf8(opened) + QLatin1Char('/') + QString::fromUtf8(c.path));
        EXPECT_EQ(CollectionFolder::mayChange(resolved, path), c.mayChange) << opened;
    }
}

// A file that does not exist yet is judged by its folder, so MSnew1 is allowed in Res and refused
// in Out, and where the folder is missing too the answer is no. MSin12 points to a file inside the
// collection and is refused all the same, because the last part of the path must not be a link.
INSTANTIATE_TEST_SUITE_P(Paths, MayChangeTest, ::testing::Values(
    ChangeCase{"data_file", "Res/MSab12", true},
    ChangeCase{"new_file", "Res/MSnew1", true},
    ChangeCase{"tree_file", "SpisTree.txt", true},
    ChangeCase{"in_a_subfolder", "Res/sub/x", true},
    ChangeCase{"link_out", "Res/MSlink", false},
    ChangeCase{"link_inside", "Res/MSin12", false},
    ChangeCase{"through_a_linked_folder", "Out/MSout1", false},
    ChangeCase{"new_file_in_a_linked_folder", "Out/MSnew1", false},
    ChangeCase{"dot_dot_out", "Res/../../Чужое/MSout1", false},
    ChangeCase{"missing_folder", "Нет/MSab12", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MayChange, NothingWithoutAnOpenCollection)
{
    // An empty folder name must not pass as the start of every path. resolvedFolder() gives that
    // same empty string for a folder that does not exist, so a collection that could not be
    // resolved allows no change.
    EXPECT_FALSE(CollectionFolder::mayChange(QString(), QStringLiteral("/tmp/x")));
    EXPECT_EQ(CollectionFolder::resolvedFolder(QStringLiteral("/nonexistent/folder")), QString());
}

} // namespace
