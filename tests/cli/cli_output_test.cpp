// pramo-cli prints trees and texts from bytes; what it prints must be what the readers the
// program shows them with give, byte for byte.
#include "cli_run.h"
#include "collection_generator.h"

#include "formats/plain_text_file.h"
#include "formats/rtf_plain_text.h"
#include "formats/tree_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The outline as the program's tree reader gives it, in text, then encoded.
std::string outlineFromReader(const QByteArray &tree)
{
    QString text;
    for (const TreeFile::Line &line : TreeFile::read(tree).lines) {
        text += QString(line.depth * 2, QLatin1Char(' ')) + line.caption;
        if (!line.dataRef.isEmpty())
            text += QLatin1Char('\t') + line.dataRef;
        text += QLatin1Char('\n');
    }
    return text.toUtf8().toStdString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct TreeOutputCase {
    const char *name;
    QByteArray tree;
};

void PrintTo(const TreeOutputCase &c, std::ostream *os) { *os << c.name; }

class CliTreeOutputTest : public ::testing::TestWithParam<TreeOutputCase> {};

TEST_P(CliTreeOutputTest, IsTheOutlineOfTheReader)
{
    const QByteArray &tree = GetParam().tree;
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Res"));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("SpisTree.txt")), tree));

    const CliRun cli = runCli({QStringLiteral("tree"), dir.path()});
    ASSERT_TRUE(cli.finished);
    EXPECT_EQ(cli.exitCode, TreeFile::read(tree).damaged() ? 1 : 0);
    const std::string expected = outlineFromReader(tree);
    EXPECT_EQ(cli.out.size(), expected.size());
    EXPECT_TRUE(cli.out == expected) << "the first difference at byte "
                                     << std::mismatch(cli.out.begin(), cli.out.end(), expected.begin(), expected.end()).first
                                            - cli.out.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Trees, CliTreeOutputTest,
    ::testing::Values(
        TreeOutputCase{"generated_100000_nodes", [] {
                           benchgen::Options o;
                           o.nodes = 100000;
                           return benchgen::treeFile(o);
                       }()},
        // Bytes that are not UTF-8 print as the model shows them: each bad sequence as U+FFFD,
        // on every such line, in the caption and the data reference alike.
        TreeOutputCase{"not_utf8_lines", QByteArray("R|0|\xcf\xf0\xe8|0|\r\nP|1|ok|2|MS@\xff\r\nP|1|\xc3|1|\r\n"
                                                    "P|2|a\xed\xa0\x80z|1|\r\nP|1|\xf0\x9f\x98|1|\r\nR|0|Я|0|\r\n")},
        // A byte-order mark starts the file (skipped) and a field (kept); lines end in any way.
        TreeOutputCase{"marks_and_line_ends", QByteArray("\xef\xbb\xbfR|0|\xef\xbb\xbfДом|0|\nP|1|a|2|\xef\xbb\xbfMS@x\r"
                                                         "P|1|b||c|1|d|e\r\nP|2||1|\r\nR|0|\x01\x7f|0|MS@y")},
        // What was read before a malformed line is printed.
        TreeOutputCase{"malformed_after_lines", QByteArray("R|0|A|0|\r\nP|1|\xcf|1|\r\nP|3|C|1|\r\nP|1|D|1|\r\n")},
        TreeOutputCase{"very_deep", [] {
                           QByteArray bytes = "R|0|S|0|\r\n";
                           for (int d = 1; d <= 100; ++d)
                               bytes += "P|" + QByteArray::number(d) + "|n|1|\r\n";
                           return bytes;
                       }()}),
    [](const auto &info) { return std::string(info.param.name); });

// Every file of the RTF corpus, and plain-text nodes, print as their readers give them.
TEST(CliTextOutput, IsTheTextOfTheReader)
{
    QTemporaryDir dir;
    std::vector<std::pair<QString, std::string>> files;
    const QDir corpus(QStringLiteral(PRAMO_CORPUS "/rtf/files"));
    for (const QString &name : corpus.entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        files.emplace_back(file.fileName(), rtfToPlainText(file.readAll()).text.toUtf8().toStdString());
    }
    ASSERT_GT(files.size(), 20u);
    // A big text is printed in pieces and slices; a surrogate pair falls on the border of two, and
    // one half alone (cut off by a format change) stays a replacement character.
    const QByteArray big = "{\\rtf1\\ansi\\uc0 " + QByteArray(65535, 'a') + "\\u55357\\u56832 "
        + QByteArray(70000, 'b') + "\\u55357\\b \\u56832 b\\par x}";
    const QString bigPath = dir.filePath(QStringLiteral("big.rtf"));
    ASSERT_TRUE(writeFile(bigPath, big));
    files.emplace_back(bigPath, rtfToPlainText(big).text.toUtf8().toStdString());
    std::vector<QByteArray> plain{
        QByteArray("@&|Arial|10|0|0\r\nПервая\r\n\r\nтретья \xcf\xf0 строка\r\n"),
        QByteArray("no format line\nx\ry"),
        writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0},
                           QStringList(20000, QStringLiteral("Строка текста с буквой \U0001F600 и цифрами 12345."))),
        // Long lines are encoded in slices; a pair of surrogates on the border stays one character.
        "@&|Arial|10|0|0\r\n" + QByteArray(16383, 'a') + "\xf0\x9f\x98\x80" + QByteArray(40000, 'b') + "\xf0\x9f\x98\x80",
        // Characters of one, two and three bytes and surrogate pairs, over several output pieces.
        "@&|Arial|10|0|0\r\n" + QString(QStringLiteral("a\u044f\u20ac")).repeated(30000).toUtf8() + "\r\n"
            + QString(QStringLiteral("\u20ac\U0001F600")).repeated(30000).toUtf8(),
    };
    // Every pattern of ASCII and two-byte letters in runs of eight, from each start within a run,
    // and broken by characters of three and four bytes.
    QString patterns;
    for (int mask = 0; mask < 256; ++mask)
        for (int i = 0; i < 8; ++i)
            patterns += mask >> i & 1 ? QLatin1Char(char('a' + i)) : QChar(u'\u0430' + i);
    QByteArray mixed = "@&|Arial|10|0|0\r\n";
    for (int shift = 0; shift < 8; ++shift)
        mixed += patterns.mid(shift).toUtf8() + "\r\n";
    for (int i = 37; i < patterns.size(); i += 37)
        patterns.insert(i, i % 2 ? QStringLiteral("\u20ac") : QStringLiteral("\U0001F600"));
    mixed += patterns.toUtf8();
    plain.push_back(mixed);
    for (size_t i = 0; i < plain.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("MSplain%1").arg(i));
        ASSERT_TRUE(writeFile(path, plain[i]));
        QByteArray expected;
        for (const QString &line : readPlainTextFile(plain[i]).lines)
            expected += line.toUtf8() + '\n';
        files.emplace_back(path, expected.toStdString());
    }
    for (const auto &[path, expected] : files) {
        const CliRun cli = runCli({QStringLiteral("text"), path});
        ASSERT_TRUE(cli.finished);
        EXPECT_TRUE(cli.out == expected) << path.toStdString();
    }
}

} // namespace
