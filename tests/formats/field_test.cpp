/*
 * Checks which piece of a separated string getField returns. A table of FieldCase rows feeds one
 * parameterised test, with '|' as the separator and fields counted from 1. A number past the last
 * field gives an empty string, but text without a separator comes back whole, so "abc" gives "abc"
 * even for field 7.
 */
#include "formats/field.h"

#include <cctype>
#include <gtest/gtest.h>

struct FieldCase {
    const char *text;
    int n;
    const char *expected;
};

class FieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTest, TakesTheField)
{
    const FieldCase &c = GetParam();
    EXPECT_EQ(getField(QString::fromUtf8(c.text), QLatin1Char('|'), c.n), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rule, FieldTest,
    ::testing::Values(FieldCase{"a|b|c", 1, "a"}, FieldCase{"a|b|c", 2, "b"}, FieldCase{"a|b|c", 3, "c"},
                      FieldCase{"a|b|c", 4, ""}, FieldCase{"a|b|c|", 4, ""}, FieldCase{"abc", 1, "abc"},
                      FieldCase{"abc", 7, "abc"}, FieldCase{"|x", 1, ""}, FieldCase{"R|0|Раздел|0|", 3, "Раздел"},
                      FieldCase{"R|0|Раздел|0|", 5, ""}, FieldCase{"a||c", 2, ""}),
    [](const ::testing::TestParamInfo<FieldCase> &info) {
        // Test names take letters, digits and underscores, so other bytes become '_'. The cast
        // matters because std::isalnum is undefined for a negative char, which a UTF-8 byte can
        // be.
        std::string name;
        for (const char *p = info.param.text; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        // The index keeps names unique when two texts flatten to the same letters: "|x" with n 1
        // at index 7 gives "n1__x_7".
        return "n" + std::to_string(info.param.n) + "_" + name + "_" + std::to_string(info.index);
    });
