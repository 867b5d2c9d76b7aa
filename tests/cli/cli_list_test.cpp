// pramo-cli list as a script sees it: the process, its output and its exit code.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "cli_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// What stands at the list's path when the command runs: a file with the case's content, nothing at
// all, or a folder of the same name.
enum class ListFile { Written, Missing, Folder };

struct ListCase {
    const char *name;
    ListFile file;
    QByteArray content;
    bool defaultPath; // found through PRAMO_HOME instead of --list-file
    bool groups;
    int exitCode;
    const char *out;
    // An empty string here demands that standard error is empty too.
    const char *err; // the start of standard error
};

// GoogleTest finds this by its name and argument types; without it a failing case would be shown
// as raw bytes.
void PrintTo(const ListCase &c, std::ostream *os) { *os << c.name; }

class CliListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CliListTest, PrintsTheList)
{
    const ListCase &c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = home.filePath(QStringLiteral("SpisS.txt"));
    // Missing matches neither branch, so the path stays free. The file is closed, and so flushed,
    // at the end of its block, before the command reads it.
    if (c.file == ListFile::Written) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    } else if (c.file == ListFile::Folder) {
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("SpisS.txt")));
    }

    QStringList args{QStringLiteral("list")};
    if (c.groups)
        args << QStringLiteral("--groups");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the option, the program folder holds another list, which the option must win over.
    QTemporaryDir other;
    if (c.defaultPath) {
        env.insert(QStringLiteral("PRAMO_HOME"), home.path());
    } else {
        QFile otherList(other.filePath(QStringLiteral("SpisS.txt")));
        ASSERT_TRUE(otherList.open(QIODevice::WriteOnly));
        otherList.write("Other|o|/o\r\n");
        otherList.close();
        env.insert(QStringLiteral("PRAMO_HOME"), other.path());
        args << QStringLiteral("--list-file") << path;
    }
    const CliRun cli = runCli(args, env);
    ASSERT_TRUE(cli.finished);
    EXPECT_TRUE(cli.normalExit);
    EXPECT_EQ(cli.exitCode, c.exitCode);
    EXPECT_EQ(cli.out, c.out);
    const std::string &err = cli.err;
    if (*c.err) {
        // The message must carry the path that was really used, so this also shows which of the
        // two folders was read. A shorter error text just compares unequal.
        const std::string start = "pramo-cli list: " + path.toStdString() + ": " + c.err;
        EXPECT_EQ(err.substr(0, start.size()), start) << err;
    } else {
        EXPECT_EQ(err, "");
    }
    // Holds for both ways of giving the path, the option and the program folder.
    if (c.file == ListFile::Missing) {
        EXPECT_FALSE(QFileInfo::exists(path)) << "a look at the list never creates it";
    }
}

// One list with a byte-order mark, line ends of all three kinds (LF, CRLF and a lone CR), blank
// lines, an entry with an empty group, a group that comes back later and an entry with a fourth
// field. The expected output has four entries: blank lines give none, and the fourth field "old"
// isn't printed.
const QByteArray kList = "\xEF\xBB\xBF" "Работа|Заметки|/home/u/Заметки\n\n|Без группы|/data/b\r\n"
                         "Дом|Счета|/d/s\rРабота|Письма|/d/p|old\r\n\r\n";

// Groups print once each, in the order they first appear: Работа, empty, Дом, Работа gives three
// lines, the second of them blank. That blank line comes from the entry with the empty group, not
// from the blank lines in the file, as only_empty_lines shows by printing nothing. An empty file
// is a success with no output, while a missing one ends with 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliListTest,
    ::testing::Values(
        ListCase{"entries", ListFile::Written, kList, false, false, 0,
                 "Работа\tЗаметки\t/home/u/Заметки\n\tБез группы\t/data/b\nДом\tСчета\t/d/s\n"
                 "Работа\tПисьма\t/d/p\n",
                 ""},
        ListCase{"groups", ListFile::Written, kList, false, true, 0, "Работа\n\nДом\n", ""},
        ListCase{"entries_from_the_program_folder", ListFile::Written, "A|x|/p\r\n", true, false, 0, "A\tx\t/p\n", ""},
        ListCase{"groups_from_the_program_folder", ListFile::Written, "A|x|/p\r\nB|y|/q\r\nA|z|/r\r\n", true, true, 0,
                 "A\nB\n", ""},
        ListCase{"empty_file", ListFile::Written, "", false, false, 0, "", ""},
        ListCase{"only_empty_lines", ListFile::Written, "\r\n\r\n", false, true, 0, "", ""},
        ListCase{"missing_file", ListFile::Missing, "", false, false, 2, "", "file error 2: file not found\n"},
        ListCase{"missing_in_the_program_folder", ListFile::Missing, "", true, true, 2, "",
                 "file error 2: file not found\n"},
        ListCase{"folder_in_place_of_the_file", ListFile::Folder, "", false, false, 2, "",
                 "file error 160: not a regular file: data is read from regular files only\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CliList, UnknownArgumentShowsTheUsage)
{
    // The first is one letter short of --groups, so a prefix of an option must not pass for it;
    // the second leaves --list-file without its value.
    for (const QStringList &args : {QStringList{QStringLiteral("list"), QStringLiteral("--group")},
                                    QStringList{QStringLiteral("list"), QStringLiteral("--list-file")}}) {
        const CliRun cli = runCli(args);
        ASSERT_TRUE(cli.finished);
        EXPECT_EQ(cli.exitCode, 64) << args.join(u' ').toStdString();
        EXPECT_NE(cli.err.find("Usage: pramo-cli list"), std::string::npos) << args.join(u' ').toStdString();
    }
}

} // namespace
