/*
 * Runs the built pramo-cli tree on folders made for each test and checks the indented listing, the
 * messages and the exit code. The table-driven test writes a Res folder and a tree file as its
 * case asks, runs the program through runCli and compares stdout whole but stderr only from its
 * start. In the table, exit code 1 goes with a damaged tree, whose readable part is still printed,
 * and 2 with a folder that isn't a collection. Two further tests start the process directly, for a
 * very deep tree and for a command line without a folder.
 */
#include <QDir>
#include <QFile>
#include "cli_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

struct TreeCase {
    const char *name;
    bool res;              // the folder has Res
    const char *fileName;  // name of the tree file written; nullptr: none
    const char *tree;      // its bytes
    const char *option;    // --tree-file value, or nullptr
    const char *out;
    const char *err;       // the start of stderr; "@" stands for the folder
    int exitCode;
};

// Lets GoogleTest show the case by name in its messages instead of dumping the struct's bytes.
void PrintTo(const TreeCase &c, std::ostream *os) { *os << c.name; }

class CliTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(CliTreeTest, PrintsTheTree)
{
    const TreeCase &c = GetParam();
    QTemporaryDir dir;
    const QDir folder(dir.path());
    if (c.res)
        folder.mkdir(QStringLiteral("Res"));
    if (c.fileName) {
        QFile file(folder.filePath(QString::fromUtf8(c.fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This overload writes up to the first NUL, so a case's tree can't hold one. The file is
        // flushed at the end of the block, before the program starts.
        file.write(c.tree);
    }
    QStringList args{QStringLiteral("tree"), dir.path()};
    if (c.option)
        args << QStringLiteral("--tree-file") << QString::fromUtf8(c.option);

    const CliRun cli = runCli(args);
    ASSERT_TRUE(cli.finished);
    EXPECT_TRUE(cli.normalExit);
    EXPECT_EQ(cli.exitCode, c.exitCode);
    EXPECT_EQ(cli.out, c.out);
    const std::string &err = cli.err;
    // Only the error text has "@" replaced: in the expected output it is real data, as in
    // "MS@MSab12".
    const std::string expectedErr = QString::fromUtf8(c.err).replace(QLatin1Char('@'), dir.path()).toStdString();
    // Compares no more than the case gives; the check below covers an empty text, which any stderr
    // would start with.
    EXPECT_EQ(err.substr(0, expectedErr.size()), expectedErr) << err;
    if (!*c.err) {
        EXPECT_EQ(err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTreeTest,
    ::testing::Values(
        TreeCase{"whole_tree", true, "SpisTree.txt",
                 "R|0|Дом|0|\r\nP|1|Покупки|2|MS@MSab12\r\nP|1|Счета|1|\r\nP|2|Фото|4|IM@\r\nR|0|Работа|0|MS@x\r\n",
                 nullptr, "Дом\n  Покупки\tMS@MSab12\n  Счета\n    Фото\tIM@\nРабота\n", "", 0},
        TreeCase{"other_tree_file", true, "Mine.txt", "R|0|A|0|\n", "Mine.txt", "A\n", "", 0},
        TreeCase{"empty_tree_file", true, "SpisTree.txt", "", nullptr, "", "", 0},
        TreeCase{"malformed_line", true, "SpisTree.txt", "R|0|A|0|\r\nP|1|B|1|\r\nP|x|C|1|\r\nP|1|D|1|\r\n", nullptr,
                 "A\n  B\n", "pramo-cli tree: @/SpisTree.txt: line 3: the depth \"x\" is not a decimal number\n", 1},
        // A terminal never gets the control bytes of a file.
        TreeCase{"control_bytes_escaped", true, "SpisTree.txt", "R|0|A|0|\r\nP|\x1b]0;x\x07|B|1|\r\n", nullptr,
                 "A\n", "pramo-cli tree: @/SpisTree.txt: line 2: the depth \"\\x1b]0;x\\x07\" is not a decimal number\n", 1},
        // Scripts get the reasons in English.
        TreeCase{"not_utf8", true, "SpisTree.txt", "R|0|A|0|\r\nP|1|\xcf\xf0|1|\r\n", nullptr,
                 "A\n  \xef\xbf\xbd\xef\xbf\xbd\n", "pramo-cli tree: @/SpisTree.txt: line 2: not valid UTF-8\n", 1},
        // Scripts and their logs read English, and each message names the command.
        TreeCase{"no_res", false, "SpisTree.txt", "R|0|A|0|\r\n", nullptr, "",
                 "pramo-cli tree: @: not a collection (it has no Res folder, or no SpisTree.txt)\n", 2},
        TreeCase{"no_tree_file", true, nullptr, "", nullptr, "",
                 "pramo-cli tree: @: not a collection (it has no Res folder, or no SpisTree.txt)\n", 2},
        TreeCase{"tree_file_under_another_name", true, "SpisTree.txt", "R|0|A|0|\r\n", "Other.txt", "",
                 "pramo-cli tree: @: not a collection (it has no Res folder, or no Other.txt)\n", 2}),
    [](const auto &info) { return std::string(info.param.name); });

// The program opens a bounded depth; a script sees the whole tree.
TEST(CliTree, PrintsAnyDepth)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    folder.mkdir(QStringLiteral("Res"));
    QByteArray tree = "R|0|S|0|\r\n";
    // Each node is one level below the one before, so the node of depth d is line d of the output,
    // counted from 0.
    for (int d = 1; d <= 5000; ++d)
        tree += "P|" + QByteArray::number(d) + "|n|1|\r\n";
    QFile file(folder.filePath(QStringLiteral("SpisTree.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tree);
    // file stays in scope while the program runs, so it must be closed here, or buffered lines
    // might not be on disk yet.
    file.close();

    QProcess cli;
    cli.start(QStringLiteral(PRAMO_CLI_PATH), {QStringLiteral("tree"), dir.path()});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0);
    const QList<QByteArray> lines = cli.readAllStandardOutput().split('\n');
    // One root, 5000 nodes and the empty piece that split leaves after the last newline make 5002.
    // The ASSERT also guards the index below.
    ASSERT_EQ(lines.size(), 5002);
    // The deepest node has 5000 levels of two spaces each, 10000 in all, before its title.
    EXPECT_EQ(lines[5000], QByteArray(10000, ' ') + "n");
}

TEST(CliTree, WithoutAFolderShowsTheUsage)
{
    QProcess cli;
    cli.start(QStringLiteral(PRAMO_CLI_PATH), {QStringLiteral("tree")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 64);
    EXPECT_TRUE(cli.readAllStandardError().contains("Usage"));
}

} // namespace
