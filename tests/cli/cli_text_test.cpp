// pramo-cli text as a script sees it: the process, its output and its exit code.
#include <QDir>
#include <QFile>
#include "cli_run.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct CliCase {
    const char *name;
    const char *fileName;  // nullptr: the file is not there
    // A QByteArray knows its length, so content with a NUL byte inside, such as kRichEdit, is
    // written whole.
    QByteArray content;
    int exitCode;
    const char *out;
    const char *err;  // a part of standard error
};

void PrintTo(const CliCase &c, std::ostream *os) { *os << c.name; }

class CliTextTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTextTest, PrintsTheText)
{
    const CliCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8(c.fileName ? c.fileName : "MRmissing"));
    if (c.fileName) {
        // The file lives only in this block, so it is closed and flushed before the program reads
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    }

    const CliRun cli = runCli({QStringLiteral("text"), path});
    ASSERT_TRUE(cli.finished);
    EXPECT_TRUE(cli.normalExit);
    EXPECT_EQ(cli.exitCode, c.exitCode);
    EXPECT_EQ(cli.out, c.out);
    const QString err = QString::fromStdString(cli.err);
    // Every string contains the empty one, so a case with an empty err puts no condition on
    // stderr.
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
}

// As RichEdit writes it, with the NUL byte after the last brace.
constexpr char kRichEditBytes[] = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
                                 "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs20 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\line "
                                 "\\b\\'ec\\'e8\\'f0\\b0\\par\r\n\\par\r\n}\r\n\0";
// sizeof also counts the NUL that ends the literal; taking 1 off drops that one and keeps the NUL
// written after the last brace. Built from the pointer alone, the array would stop before it.
const QByteArray kRichEdit(kRichEditBytes, sizeof kRichEditBytes - 1);

// Formatted text is recognised by the MR prefix or by an RTF extension in capitals. In its output
// \line and each \par end a line, hence the empty line after "мир". The damaged case leaves two
// groups open: its text is still printed, with exit code 1 rather than the 2 of a file that isn't
// read.
INSTANTIATE_TEST_SUITE_P(Files, CliTextTest, ::testing::Values(
    CliCase{"FormattedNote", "MRa7Kq", kRichEdit, 0, "Привет\nмир\n\n", ""},
    CliCase{"RtfExtension", "letter.RTF", kRichEdit, 0, "Привет\nмир\n\n", ""},
    CliCase{"Damaged", "MRdmg1", "{\\rtf1 text{\\b more", 1, "textmore\n", "damaged RTF"},
    CliCase{"PlainTextKind", "MSab12", "@&|Arial|10|0|clBlack\r\nline\r\n", 0, "line\n", ""},
    CliCase{"EmptyPictureKind", "IMab12", "", 0, "", ""},
    CliCase{"UnknownKind", "notes.txt", "text", 2, "", "not a node data file"},
    CliCase{"ControlBytesInTheName", "notes\x1b[2J.txt", "text", 2, "", "notes\\x1b[2J.txt: not a node data file"},
    CliCase{"Missing", nullptr, "", 2, "", "MRmissing"}));

// A FIFO would block the reader and a device never ends: neither is read, and the file is named.
class CliTextRefusesTest : public ::testing::TestWithParam<const char *> {};

TEST_P(CliTextRefusesTest, WhatIsNotARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("MSab12"));
    // The parameter is a const char *, so it is made a std::string to compare the characters and
    // not the pointers. The other value makes a symbolic link, so the program must judge the
    // link's target.
    if (std::string(GetParam()) == "fifo")
        ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));

    QProcess cli;
    cli.start(QStringLiteral(PRAMO_CLI_PATH), {QStringLiteral("text"), path});
    const bool finished = cli.waitForFinished(30000);
    // A program stuck on the FIFO or the device would still be running here. It is ended and
    // waited for before the ASSERT leaves the test, so cli isn't destroyed with a live process.
    if (!finished) {
        cli.kill();
        cli.waitForFinished();
    }
    ASSERT_TRUE(finished) << "pramo-cli text did not end";
    EXPECT_EQ(cli.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(cli.readAllStandardError()),
              QStringLiteral("pramo-cli text: %1: not a regular file: data is read from regular files only\n").arg(path));
}

INSTANTIATE_TEST_SUITE_P(Files, CliTextRefusesTest, ::testing::Values("fifo", "link_to_dev_zero"));

} // namespace
