#include "formats/text_file_lines.h"

#include <gtest/gtest.h>

namespace {

struct MarkCase {
    const char *name;
    const char *bytes;
    const char *firstLine;
};

void PrintTo(const MarkCase &c, std::ostream *os) { *os << c.name; }

class TextFileLinesMarkTest : public ::testing::TestWithParam<MarkCase> {};

// Only one byte-order mark is the file's; a character U+FEFF after it is the first line's, and
// must survive a write (which puts no mark) and a re-read.
TEST_P(TextFileLinesMarkTest, SkipsOneMarkAtTheStart)
{
    const MarkCase &c = GetParam();
    const QStringList lines = splitTextFileLines(QByteArray(c.bytes));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().toStdString(), c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, TextFileLinesMarkTest,
    ::testing::Values(MarkCase{"none", "A\r\nB", "A"}, MarkCase{"one", "\xEF\xBB\xBF" "A\r\nB", "A"},
                      MarkCase{"two", "\xEF\xBB\xBF\xEF\xBB\xBF" "A\r\nB", "\xEF\xBB\xBF" "A"},
                      MarkCase{"three", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "A", "\xEF\xBB\xBF\xEF\xBB\xBF" "A"},
                      MarkCase{"mark_then_invalid_byte", "\xEF\xBB\xBF\xFF" "A", "\xEF\xBF\xBD" "A"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
