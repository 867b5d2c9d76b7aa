/*
 * Feeds broken, oversized and truncated RTF to readRtf and rtfToPlainText and checks that both
 * report damage alike and keep the readable text. A table of small inputs fixes what counts as
 * damage. A second test writes a document, cuts it at each offset up to its last brace and expects
 * every cut to be noticed. A third takes stored inputs from a directory and sends each through
 * reader, writer and reader again, so a failure there can come from either side.
 */
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

struct DamagedCase {
    const char *name;
    QByteArray input;
    bool damaged;
    // UTF-8. A last paragraph without \par still ends in \n, while empty input gives no line at
    // all.
    std::string text;
};

void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }

class RtfDamagedInputTest : public ::testing::TestWithParam<DamagedCase> {};

// Whatever the damage, both paths keep what they could read and agree on it.
TEST_P(RtfDamagedInputTest, KeepsWhatWasRead)
{
    const DamagedCase &c = GetParam();
    const RtfPlainTextResult plain = rtfToPlainText(c.input);
    const RtfReadResult read = readRtf(c.input);
    EXPECT_EQ(plain.text.toStdString(), c.text);
    EXPECT_EQ(plain.status.damaged, c.damaged) << plain.status.problem.english().toStdString();
    EXPECT_EQ(read.status.damaged, c.damaged);
    // The problem is set exactly when the damage flag is, so the two must change together.
    EXPECT_EQ(plain.status.damaged, plain.status.problem.isSet());
}

QByteArray repeated(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RtfDamagedInputTest, ::testing::Values(
    DamagedCase{"Empty", "", true, ""},
    DamagedCase{"NoHeader", "just text", true, "just text\n"},
    DamagedCase{"TextBeforeHeader", "junk{\\rtf1 a}", true, "a\n"},
    DamagedCase{"ByteOrderMarkAndBlankBeforeHeader", "\xEF\xBB\xBF\r\n{\\rtf1 a}", false, "a\n"},
    DamagedCase{"Truncated", "{\\rtf1 abc{\\b def", true, "abcdef\n"},
    DamagedCase{"TruncatedInsideAWord", "{\\rtf1 a\\pa", true, "a\n"},
    DamagedCase{"TrailingBackslash", "{\\rtf1 a\\", true, "a\n"},
    DamagedCase{"TruncatedHexEscape", "{\\rtf1 a\\'e", true, "ae\n"},
    DamagedCase{"BadHexEscape", "{\\rtf1 a\\'zzb}", false, "azzb\n"},
    DamagedCase{"ExtraClosingBraces", "{\\rtf1 a}}}{\\*\\themedata 00}}", false, "a\n"},
    DamagedCase{"ClosingBraceFirst", "}{\\rtf1 a}", true, "a\n"},
    DamagedCase{"HugeBin", "{\\rtf1 a{\\pict\\bin999999999999 xyz}}", true, "a\n"},
    DamagedCase{"NegativeBin", "{\\rtf1 a{\\pict\\bin-5 00}b}", false, "ab\n"},
    DamagedCase{"HugeParameters", "{\\rtf1\\fs99999999999999999999 a\\uc99999999999\\u1055 abc}", false, "aП\n"},
    DamagedCase{"LongControlWord", "{\\rtf1 \\" + repeated("x", 100000) + "1234567890123456789 a}", false, "a\n"},
    DamagedCase{"UnclosedFontTable", "{\\rtf1{\\fonttbl{\\f0 Verdana;}\\pard a\\par}", true, "a\n"},
    DamagedCase{"FontOutsideTheTable", "{\\rtf1 a{\\f1\\fnil Verdana;}}", true, "a\n"},
    DamagedCase{"MillionNestedGroups",
                "{\\rtf1 " + repeated("{", 1000000) + "deep" + repeated("}", 1000000) + "}", false, "deep\n"},
    DamagedCase{"MillionUnclosedGroups", "{\\rtf1 " + repeated("{\\b x", 1000000), true,
                repeated("x", 1000000).toStdString() + '\n'},
    DamagedCase{"MillionStrayBraces", "{\\rtf1 a" + repeated("}", 1000000) + "b", false, "ab\n"}));

// A file cut anywhere, as a half-synced one is, or with its tail never written (zeros), counts as
// damaged; what the program writes, whole, never does.
TEST(RtfTruncatedInputTest, EveryCutOfAWrittenFileIsDamaged)
{
    // The font, colour, alignment, emoji and line separator make the written markup varied, so
    // that cuts fall inside more than plain words.
    RtfCharFormat bold;
    bold.face = QStringLiteral("Times New Roman");
    bold.bold = true;
    bold.color = RtfColor(200, 0, 0);
    RtfDocument document;
    document.paragraphs = {{{{QStringLiteral("Первый абзац, "), RtfCharFormat{}}, {QStringLiteral("жирный 😀"), bold}},
                            RtfDocument::Alignment::Center},
                           {{{QStringLiteral("второй\u2028строка"), RtfCharFormat{}}}, RtfDocument::Alignment::Left}};
    const QByteArray whole = writeRtf(document);
    ASSERT_FALSE(readRtf(whole).status.damaged);
    // Collects every offset that slips through, so one run shows them all instead of stopping at
    // the first.
    std::string undetected;
    // The last cut drops just the final brace and what follows it; a later one would leave the
    // groups whole.
    for (qsizetype cut = 0; cut <= whole.lastIndexOf('}'); ++cut) {
        const QByteArray part = whole.left(cut);
        if (!readRtf(part).status.damaged || !rtfToPlainText(part).status.damaged
            || !readRtf(part + QByteArray(whole.size() - cut, '\0')).status.damaged)
            undetected += ' ' + std::to_string(cut);
    }
    EXPECT_EQ(undetected, "") << "of " << whole.size() << " bytes";
}

// Inputs the fuzzer once found troublesome stay in the tree and are read again here, held to
// what the fuzz target asks: both paths read the same, and the writer gives it back whole.
TEST(RtfFuzzRegressionTest, ReadsEveryFoundInput)
{
    const QDir dir(QDir::cleanPath(testenv::dataPath(QStringLiteral("../../fuzz/regressions/rtf_reader"))));
    const QStringList names = dir.entryList(QDir::Files);
    // An empty directory would let the loop pass without reading anything.
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray input = file.readAll();
        const RtfReadResult read = readRtf(input);
        const RtfPlainTextResult plain = rtfToPlainText(input);
        EXPECT_EQ(read.status.damaged, plain.status.damaged) << name.toStdString();
        EXPECT_EQ(plain.text.toStdString(), read.document.plainText().toStdString()) << name.toStdString();
        // Even damaged input must yield a document that the writer turns into undamaged RTF.
        const RtfReadResult again = readRtf(writeRtf(read.document));
        EXPECT_FALSE(again.status.damaged) << name.toStdString();
        EXPECT_EQ(again.document.plainText().toStdString(), read.document.plainText().toStdString()) << name.toStdString();
        // A field of no result kept whole inside another reads as nothing once it stands alone;
        // from the second save on, nothing more may change.
        if (!(again.document == read.document)) {
            EXPECT_EQ(readRtf(writeRtf(again.document)).document, again.document) << name.toStdString();
        }
    }
}

} // namespace
