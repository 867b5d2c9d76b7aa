/*
 * Looks up words in the table of RTF control words and checks that the ones acted on are found
 * with the right kind, while near misses, other letter case and the empty word are not.
 */
#include "formats/rtf_control_words.h"

#include <gtest/gtest.h>

namespace {

using Kind = RtfControlWords::Kind;

struct WordCase {
    const char *name;
    bool known;
    Kind kind; // when known
};

void PrintTo(const WordCase &c, std::ostream *os) { *os << '"' << c.name << '"'; }

class RtfControlWordsTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(RtfControlWordsTest, FindsExactlyTheWordsActedOn)
{
    const WordCase &c = GetParam();
    const RtfControlWords::Word *word = RtfControlWords::find(c.name);
    // A wrong answer ends the test here; after it, a null word can only be an expected miss, which
    // has no fields to compare.
    ASSERT_EQ(word != nullptr, c.known);
    if (word) {
        // Comparing the name catches a lookup that lands on a different entry of the same kind.
        EXPECT_EQ(word->name, c.name);
        EXPECT_EQ(word->kind, c.kind);
    }
}

// The first and last words of the table, the commonest in files, and near misses of them.
INSTANTIATE_TEST_SUITE_P(
    Words, RtfControlWordsTest,
    ::testing::Values(WordCase{"annotation", true, Kind::SkipDestination}, WordCase{"zwnj", true, Kind::Character},
                      WordCase{"b", true, Kind::Bold}, WordCase{"par", true, Kind::Paragraph},
                      WordCase{"pard", true, Kind::ParagraphDefaults}, WordCase{"f", true, Kind::Font},
                      WordCase{"fs", true, Kind::FontSize}, WordCase{"cf", true, Kind::Color},
                      WordCase{"u", true, Kind::Unicode}, WordCase{"uc", true, Kind::UnicodeSkip},
                      WordCase{"ansicpg", true, Kind::AnsiCodePage}, WordCase{"fonttbl", true, Kind::FontTable},
                      WordCase{"", false, {}}, WordCase{"pa", false, {}}, WordCase{"parx", false, {}},
                      WordCase{"B", false, {}}, WordCase{"zwnjx", false, {}}, WordCase{"lang", false, {}}));

} // namespace
