/*
 * Runs the built pramo-cli search as a child process over small folders made on disk and checks
 * its exit code, stdout and stderr. The table-driven test makes a new fixture for each case, turns
 * "@" in the case's arguments and expected texts into paths of that fixture, and passes the result
 * to runCli. In the table, exit code 0 goes with hits, 1 with none, 2 with a folder that can't be
 * searched and 64 with a wrong command line. The last test makes its own folders, full of things
 * the search must skip, and compares stderr word for word.
 */
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns void because a failed ASSERT leaves a function with a plain return. It leaves only this
// helper: the test is marked as failed, but its caller goes on. The bytes are flushed when file
// goes out of scope, so they are on disk before the program starts.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A group folder with two collections written out of name order, and a folder that is none.
class SearchFolders {
public:
    // бета is made before Альфа, so rows that come out as Альфа, бета can't owe their order to the
    // order of creation.
    SearchFolders()
    {
        const QDir root(m_dir.path());
        root.mkpath(QStringLiteral("группа/бета/Res"));
        root.mkpath(QStringLiteral("группа/Альфа/Res"));
        root.mkpath(QStringLiteral("группа/не сборник"));
        root.mkpath(QStringLiteral("пусто"));
        // The capital М keeps this title out of the case-sensitive runs for "молоко"; only the -i
        // case expects it.
        writeFile(root.filePath(QStringLiteral("группа/бета/SpisTree.txt")), "R|0|Молоко и хлеб|0|\r\n");
        // Both text lines hold "молоко", yet the runs for it expect one row from this file, with
        // the first line that matches. The second line has a tab and an escape byte, which must
        // come out as \x09 and \x1b so that a raw tab only separates the columns of a row.
        writeFile(root.filePath(QStringLiteral("группа/бета/Res/MSb1")),
                  "@&|Arial|10|0|clBlack\r\nкупить молоко\r\nмолоко\tснова \x1b[31m\r\n");
        writeFile(root.filePath(QStringLiteral("группа/Альфа/SpisTree.txt")), "R|0|Дом|0|\r\nP|1|молоко|2|MS@MSa1\r\n");
        writeFile(root.filePath(QStringLiteral("группа/Альфа/Res/MSa1")), "@&|Arial|10|0|clBlack\r\nпить молоко\r\n");
        // The bytes are the searched word itself, but no expected row names this file: image data
        // must give no hit.
        writeFile(root.filePath(QStringLiteral("группа/Альфа/Res/IMa2")), "молоко");
        // The word is stored as Windows-1251 escapes: ec ee eb ee ea ee is "молоко" and e5 f1 f2
        // fc is "есть". A search of the raw bytes would not find it, so the MRa3 rows prove that
        // the RTF was decoded.
        writeFile(root.filePath(QStringLiteral("группа/Альфа/Res/MRa3")),
                  "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'ec\\'ee\\'eb\\'ee\\'ea\\'ee "
                  "\\'e5\\'f1\\'f2\\'fc\\par}");
    }
    QString path(const char *relative) const { return QDir(m_dir.path()).filePath(QString::fromUtf8(relative)); }
    // Ends in a slash because "@" stands directly before a relative name: "@группа/бета" becomes
    // the folder, "/" and "группа/бета".
    QString root() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

struct SearchCase {
    const char *name;
    std::vector<const char *> args; // "@x" is the fixture's folder x
    const char *out;                // "@" stands for the fixture's folder
    const char *err;                // the start of stderr
    int exitCode;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name; without it a
// failure would print the struct as raw bytes.
void PrintTo(const SearchCase &c, std::ostream *os) { *os << c.name; }

class CliSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(CliSearchTest, PrintsOneLineAHit)
{
    const SearchCase &c = GetParam();
    const SearchFolders folders;
    QStringList args{QStringLiteral("search")};
    // Only a leading "@" marks a path; a + 1 skips it, so "@группа" becomes path("группа").
    // Options and search texts pass through unchanged.
    for (const char *a : c.args)
        args << (a[0] == '@' ? folders.path(a + 1) : QString::fromUtf8(a));

    const CliRun cli = runCli(args);
    ASSERT_TRUE(cli.finished);
    EXPECT_TRUE(cli.normalExit);
    EXPECT_EQ(cli.exitCode, c.exitCode);
    EXPECT_EQ(cli.out, QString::fromUtf8(c.out).replace(QLatin1Char('@'), folders.root()).toStdString());
    const std::string expectedErr = QString::fromUtf8(c.err).replace(QLatin1Char('@'), folders.root()).toStdString();
    // Compares only as much as the case gives, so a case may stop before the usage text. If stderr
    // is shorter than expected, substr returns all of it and the comparison fails.
    EXPECT_EQ(cli.err.substr(0, expectedErr.size()), expectedErr) << cli.err;
    // An empty start would match whatever was printed, so a case without an error text needs this
    // check of its own.
    if (expectedErr.empty()) {
        EXPECT_EQ(cli.err, "");
    }
}

// Within one folder argument the rows follow the collection's name, then the data file's: MRa3
// comes before MSa1. Title rows come before all data rows, even when --data is given first. A
// missing folder leaves stdout empty although the other folder has hits. The names become part of
// the test names, so they must be unique and made of ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSearchTest,
    ::testing::Values(
        SearchCase{"group_data_in_name_order",
                   {"молоко", "@группа"},
                   "Альфа\tмолоко есть\t@группа/Альфа/Res/MRa3\n"
                   "Альфа\tпить молоко\t@группа/Альфа/Res/MSa1\n"
                   "бета\tкупить молоко\t@группа/бета/Res/MSb1\n",
                   "", 0},
        SearchCase{"one_thread_same_rows",
                   {"-j", "1", "молоко", "@группа"},
                   "Альфа\tмолоко есть\t@группа/Альфа/Res/MRa3\n"
                   "Альфа\tпить молоко\t@группа/Альфа/Res/MSa1\n"
                   "бета\tкупить молоко\t@группа/бета/Res/MSb1\n",
                   "", 0},
        SearchCase{"collection_given_itself", {"снова", "@группа/бета"},
                   "бета\tмолоко\\x09снова \\x1b[31m\t@группа/бета/Res/MSb1\n", "", 0},
        SearchCase{"titles_only", {"--titles", "молоко", "@группа"},
                   "Альфа\tмолоко\t@группа/Альфа\n", "", 0},
        SearchCase{"titles_then_data", {"молоко", "@группа/Альфа", "--data", "--titles"},
                   "Альфа\tмолоко\t@группа/Альфа\n"
                   "Альфа\tмолоко есть\t@группа/Альфа/Res/MRa3\n"
                   "Альфа\tпить молоко\t@группа/Альфа/Res/MSa1\n",
                   "", 0},
        SearchCase{"folders_in_the_order_given", {"молоко", "@группа/бета", "@группа/Альфа", "-j", "2"},
                   "бета\tкупить молоко\t@группа/бета/Res/MSb1\n"
                   "Альфа\tмолоко есть\t@группа/Альфа/Res/MRa3\n"
                   "Альфа\tпить молоко\t@группа/Альфа/Res/MSa1\n",
                   "", 0},
        SearchCase{"case_sensitive_no_hit", {"МОЛОКО", "@группа"}, "", "", 1},
        // -i folds case in the titles, the plain and the formatted text, and takes ё for е.
        SearchCase{"ignoring_case",
                   {"-i", "--titles", "--data", "МОЛОКО ЁСТЬ", "@группа"},
                   "Альфа\tмолоко есть\t@группа/Альфа/Res/MRa3\n", "", 0},
        SearchCase{"ignoring_case_everywhere",
                   {"МОЛОКО", "@группа", "-i", "--titles", "--data"},
                   "Альфа\tмолоко\t@группа/Альфа\n"
                   "бета\tМолоко и хлеб\t@группа/бета\n"
                   "Альфа\tмолоко есть\t@группа/Альфа/Res/MRa3\n"
                   "Альфа\tпить молоко\t@группа/Альфа/Res/MSa1\n"
                   "бета\tкупить молоко\t@группа/бета/Res/MSb1\n",
                   "", 0},
        SearchCase{"missing_folder", {"молоко", "@группа", "@нет"}, "", "pramo-cli search: @нет: no such folder\n", 2},
        SearchCase{"folder_of_no_collections", {"молоко", "@пусто"}, "", "pramo-cli search: @пусто: neither a collection", 2},
        SearchCase{"no_folder", {"молоко"}, "", "pramo-cli search: a FOLDER is needed\nUsage: pramo-cli search", 64},
        SearchCase{"bad_thread_count", {"-j", "0", "молоко", "@группа"}, "", "pramo-cli search: -j wants", 64},
        SearchCase{"unknown_option", {"--fast", "молоко", "@группа"}, "", "pramo-cli search: unexpected argument \"--fast\"", 64},
        SearchCase{"text_after_double_dash", {"--", "--titles", "@группа"}, "", "", 1}),
    [](const auto &info) { return std::string(info.param.name); });

// Each thing not searched whole is one line on stderr, and the exit code is that of the hits: a
// tree file that is a FIFO, one deeper than the program opens, a Res that is a file and a data
// file over the bound (sparse).
TEST(CliSearchTest, SaysWhatItSkipsOnStderr)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("a/Res")));
    // Nothing writes to this FIFO, so a program that opened it for an ordinary read would hang
    // until runCli gives up; the check of finished catches that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("a/SpisTree.txt"))).constData(), 0600), 0);
    writeFile(root.filePath(QStringLiteral("a/Res/MS1")), "@&|Arial|10|0|clBlack\r\nпить молоко\r\n");
    {
        QFile big(root.filePath(QStringLiteral("a/Res/MS2")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // 512 << 20 is 536870912 bytes, so the file is exactly one byte over the bound.
        ASSERT_TRUE(big.resize((qint64(512) << 20) + 1));
    }
    ASSERT_TRUE(root.mkpath(QStringLiteral("b")));
    QByteArray deep = "R|0|Дом|0|\r\n";
    for (int depth = 1; depth <= 1001; ++depth)
        deep += "P|" + QByteArray::number(depth) + "|узел|0|\r\n";
    writeFile(root.filePath(QStringLiteral("b/SpisTree.txt")), deep);
    writeFile(root.filePath(QStringLiteral("b/Res")), "not a folder");

    const std::string at = dir.path().toStdString() + "/";
    // The order matters, as the whole text is compared: the tree files of a and b come first, then
    // the data side of each, with b/Res ahead of the file inside a/Res.
    const std::string skipped = "pramo-cli search: " + at + "a/SpisTree.txt: not a regular file; the titles were not searched\n"
        "pramo-cli search: " + at + "b/SpisTree.txt: line 1002: deeper than 1000 levels; the titles from there on were not searched\n"
        "pramo-cli search: " + at + "b/Res: not a folder; its data files were not searched\n"
        "pramo-cli search: " + at + "a/Res/MS2: larger than 512 MiB; not searched\n";
    // One text is in a/Res/MS1 and the other is nowhere. The skipped things are the same in both
    // runs, so only the hit may move the exit code from 1 to 0.
    const std::pair<const char *, int> runs[] = {{"молоко", 0}, {"нет такого", 1}};
    for (const auto &[text, exitCode] : runs) {
        SCOPED_TRACE(text);
        const CliRun cli = runCli({QStringLiteral("search"), QStringLiteral("--titles"), QStringLiteral("--data"),
                                   QString::fromUtf8(text), dir.path()});
        ASSERT_TRUE(cli.finished);
        EXPECT_EQ(cli.exitCode, exitCode);
        EXPECT_EQ(cli.out, exitCode ? "" : "a\tпить молоко\t" + at + "a/Res/MS1\n");
        EXPECT_EQ(cli.err, skipped);
    }
}

} // namespace
