/*
 * Checks how readOutsideText turns raw bytes into text or refuses them. Each case pairs bytes with
 * an optional string: a value means text was read, with its line ends turned into \n, and nullopt
 * means the bytes were refused. Empty input counts as empty text and not as a refusal.
 */
#include "formats/outside_text.h"

#include <gtest/gtest.h>

namespace {

struct OutsideCase {
    const char *name;
    QByteArray bytes;
    std::optional<QString> text;
};

void PrintTo(const OutsideCase &c, std::ostream *os) { *os << c.name; }

class OutsideTextTest : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideTextTest, ReadsTextAndRefusesTheRest)
{
    const OutsideCase &c = GetParam();
    EXPECT_EQ(readOutsideText(c.bytes), c.text);
}

// Literals holding a NUL pass their length, 9 and 16, since QByteArray would otherwise stop at the
// first one.
INSTANTIATE_TEST_SUITE_P(
    Files, OutsideTextTest,
    ::testing::Values(
        OutsideCase{"utf8_with_a_mark_and_crlf", QByteArray("\xEF\xBB\xBFПривет\r\nмир\r\n"),
                    QStringLiteral("Привет\nмир")},
        OutsideCase{"utf8_tabs_and_lone_cr", QByteArray("a\tb\rc\n\nd"), QStringLiteral("a\tb\nc\n\nd")},
        OutsideCase{"cp1251", QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xB8\xEB\xEA\xE0"),
                    QStringLiteral("Привет\nёлка")},
        OutsideCase{"cp1251_lone_cr_and_lf", QByteArray("\xC0\r\xC1\n\xC2\r\n"), QStringLiteral("А\nБ\nВ")},
        OutsideCase{"empty", QByteArray(), QString()},
        OutsideCase{"a_nul", QByteArray("text\0more", 9), std::nullopt},
        OutsideCase{"a_picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), std::nullopt},
        OutsideCase{"an_escape", QByteArray("\x1B[0m"), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
