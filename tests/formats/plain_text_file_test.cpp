/*
 * Checks a text format whose first line holds a font and whose other lines are the text. One suite
 * writes a font and lines to bytes, compares the bytes and reads them back. Another feeds
 * hand-made files to the whole-file reader and to the piecewise one, so a single table of cases
 * holds both to the same answers. The last test covers the export, which writes the lines alone.
 */
#include "formats/plain_text_file.h"
#include "formats/plain_text_pieces.h"

#include <gtest/gtest.h>

namespace {

struct FormatLineCase {
    const char *name;
    FontSpec font;
    const char *line;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const FormatLineCase &c, std::ostream *os) { *os << c.name; }

class PlainTextFormatLineTest : public ::testing::TestWithParam<FormatLineCase> {};

TEST_P(PlainTextFormatLineTest, WritesAndReadsTheFont)
{
    const FormatLineCase &c = GetParam();
    // The empty line must survive, and the bar must come back as text, since it separates fields
    // in the format line only.
    const QStringList lines{QStringLiteral("Первая"), QString(), QStringLiteral("a|b")};
    const QByteArray bytes = writePlainTextFile(c.font, lines);
    EXPECT_EQ(bytes, QByteArray(c.line) + "\r\nПервая\r\n\r\na|b\r\n");
    const PlainTextFile read = readPlainTextFile(bytes);
    EXPECT_EQ(read.font, c.font);
    EXPECT_FALSE(read.fontUnreadable);
    EXPECT_EQ(read.lines, lines);
}

// The style numbers are bits that add up: 1 bold, 2 italic, 4 underline, 8 strikeout, so 15 is all
// four. Red sits in the low byte of the colour, which is why 0x0000FF is written as clRed.
INSTANTIATE_TEST_SUITE_P(
    Fonts, PlainTextFormatLineTest,
    ::testing::Values(FormatLineCase{"plain_named", {QStringLiteral("Arial"), 10, 0, 0x000000}, "@&|Arial|10|0|clBlack"},
                      FormatLineCase{"bold", {QStringLiteral("Arial"), 12, 1, 0x0000FF}, "@&|Arial|12|1|clRed"},
                      FormatLineCase{"italic", {QStringLiteral("Arial"), 12, 2, 0x0000FF}, "@&|Arial|12|2|clRed"},
                      FormatLineCase{"underline", {QStringLiteral("Arial"), 12, 4, 0x0000FF}, "@&|Arial|12|4|clRed"},
                      FormatLineCase{"strikeout", {QStringLiteral("Arial"), 12, 8, 0x0000FF}, "@&|Arial|12|8|clRed"},
                      FormatLineCase{"all_styles_hex", {QStringLiteral("Liberation Mono"), 9, 15, 0x00336699},
                                     "@&|Liberation Mono|9|15|$00336699"}),
    [](const auto &info) { return std::string(info.param.name); });

struct ReadCase {
    const char *name;
    QByteArray bytes;
    std::optional<FontSpec> font;
    bool fontUnreadable;
    QStringList lines;
    int notUtf8Line = 0;  // the first line of the file, format line included, that is not UTF-8
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class PlainTextReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlainTextReadTest, TakesOutTheFirstLine)
{
    const ReadCase &c = GetParam();
    const PlainTextFile read = readPlainTextFile(c.bytes);
    EXPECT_EQ(read.font, c.font);
    EXPECT_EQ(read.fontUnreadable, c.fontUnreadable);
    EXPECT_EQ(read.lines, c.lines);
    EXPECT_EQ(read.problem.reason, c.notUtf8Line ? ReadReason::NotUtf8 : ReadReason::None);
    EXPECT_EQ(read.problem.line, c.notUtf8Line);
}

// Read a piece at a time, whatever the size of the pieces, the text is the lines joined.
TEST_P(PlainTextReadTest, ReadsAlikeInPieces)
{
    const ReadCase &c = GetParam();
    // Each pair is the two limits passed to next(). The small ones make cuts likely inside a
    // multi-byte character or between CR and LF; the last is larger than any input here.
    for (const auto &[bytes, lines] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{1000, 1000}}) {
        PlainTextPieces pieces(c.bytes);
        // The head is compared before any piece is taken, so even a bad byte on the last line, as
        // in cr_lines_counted, must be known by now.
        EXPECT_EQ(pieces.head().font, c.font);
        EXPECT_EQ(pieces.head().fontUnreadable, c.fontUnreadable);
        EXPECT_EQ(pieces.head().problem.line, c.notUtf8Line);
        QString text;
        while (!pieces.atEnd())
            text += pieces.next(bytes, lines);
        // Joining puts no line end after the last line: {"x", ""} becomes "x\n", and an empty list
        // becomes an empty string.
        EXPECT_EQ(text, c.lines.join(QLatin1Char('\n'))) << bytes << " bytes, " << lines << " lines";
    }
}

const FontSpec kArial{QStringLiteral("Arial"), 10, 0, 0x000000};

// The first line is taken off whatever it holds. Without the @&| mark there is no font and no
// complaint; with the mark but a bad size or colour, fontUnreadable is set. Line numbers start at
// 1 with the format line, so bad bytes in the second line of text report 3. A lead byte cut off by
// a line end becomes one U+FFFD and leaves the line end in force.
INSTANTIATE_TEST_SUITE_P(
    Files, PlainTextReadTest,
    ::testing::Values(
        ReadCase{"bom_and_mixed_ends", "\xEF\xBB\xBF@&|Arial|10|0|$00000000\ra\nb\r\nc", kArial, false,
                 {"a", "b", "c"}},
        ReadCase{"no_format_line_loses_first_line", "первая\r\nвторая\r\n", std::nullopt, false,
                 {QStringLiteral("вторая")}},
        ReadCase{"bad_size", "@&|Arial|big|0|clBlack\r\nx\r\n", std::nullopt, true, {"x"}},
        ReadCase{"bad_colour", "@&|Arial|10|0|clNoSuch\r\nx\r\n", std::nullopt, true, {"x"}},
        ReadCase{"format_line_only", "@&|Arial|10|0|clBlack\r\n", kArial, false, {}},
        ReadCase{"trailing_empty_line", "@&|Arial|10|0|clBlack\r\nx\r\n\r\n", kArial, false, {"x", ""}},
        ReadCase{"empty_file", "", std::nullopt, false, {}},
        // The text is kept, with U+FFFD for the bytes that are not UTF-8.
        ReadCase{"cp1251_text", "@&|Arial|10|0|clBlack\r\nok\r\n\xcf\xf0\xe8\r\n", kArial, false,
                 {"ok", QString(3, QChar(0xFFFD))}, 3},
        ReadCase{"in_the_format_line", "@&|\xc0rial|10|0|clBlack\nx", FontSpec{QString(QChar(0xFFFD)) + "rial", 10, 0, 0},
                 false, {"x"}, 1},
        ReadCase{"marks_in_later_lines", "@&|Arial|10|0|clBlack\r\n\xEF\xBB\xBFx\n\xEF\xBB\xBF\r\n", kArial, false,
                 {QString(QChar(0xFEFF)) + "x", QString(QChar(0xFEFF))}},
        ReadCase{"cut_sequence_before_a_line_end", "@&|Arial|10|0|clBlack\r\na\xD0\r\n\xD0\n\n", kArial, false,
                 {QString("a") + QChar(0xFFFD), QString(QChar(0xFFFD)), ""}, 2},
        ReadCase{"cr_lines_counted", "@&|Arial|10|0|clBlack\ra\rb\r\xff", kArial, false,
                 {"a", "b", QString(QChar(0xFFFD))}, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlainTextExport, WritesTheLinesWithoutAFormatLine)
{
    EXPECT_EQ(writePlainTextExport({QStringLiteral("один"), QString(), QStringLiteral("три")}),
              QByteArray("один\r\n\r\nтри\r\n"));
    // No lines give no bytes at all, not a lone line end.
    EXPECT_EQ(writePlainTextExport({}), QByteArray());
}

} // namespace
