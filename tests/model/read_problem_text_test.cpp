/*
 * Feeds broken input to the readers of trees, plain text, RTF and picture records, and checks the
 * Russian sentence that readProblemText makes of the ReadProblem they return. The sentence joins
 * the place, such as a line or a picture with its byte, to the reason and the offending value. A
 * second test builds problems by hand to walk through a range of reasons without needing input for
 * each. Both load the default texts first, since the words come from the shared text table.
 */
#include "model/read_problem_text.h"

#include "common/picture_record_fixture.h"
#include "pictures/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/rtf_plain_text.h"
#include "formats/tree_file.h"
#include "texts/texts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct ReasonCase {
    const char *name;
    // Runs one reader on its broken input and hands back the problem. As a plain function pointer
    // it accepts just lambdas without captures.
    ReadProblem (*read)();
    const char *russian;
};

// Makes GoogleTest print the case name in failures; it must share the namespace of ReasonCase to
// be found.
void PrintTo(const ReasonCase &c, std::ostream *os) { *os << c.name; }

class ReadProblemTextTest : public ::testing::TestWithParam<ReasonCase> {};

// What the readers find reaches the user in the words of the text table, with its place.
TEST_P(ReadProblemTextTest, SaysTheReasonInRussian)
{
    texts::loadDefaultTexts();
    const ReasonCase &c = GetParam();
    const ReadProblem problem = c.read();
    // Stops here if the reader accepted the input, as there would be no reason to put into words.
    ASSERT_TRUE(problem.isSet());
    EXPECT_EQ(readProblemText(problem).toStdString(), c.russian) << problem.english().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReadProblemTextTest,
    ::testing::Values(
        ReasonCase{"tree_depth",
                   [] { return TreeFile::read("R|0|S|0|\r\nP|1|a|1|\r\nP|x|b|1|\r\n").problem; },
                   "строка 3: глубина \"x\" не является десятичным числом"},
        ReasonCase{"tree_icon", [] { return TreeFile::read("R|0|a|b|0|\r\n").problem; },
                   "строка 1: номер значка \"b\" не является десятичным числом"},
        ReasonCase{"tree_not_utf8", [] { return TreeFile::read("R|0|S|0|\r\nR|0|\xcf\xf0\xe8|0|\r\n").problem; },
                   "строка 2: текст не в кодировке UTF-8"},
        ReasonCase{"plain_text_not_utf8",
                   [] { return readPlainTextFile("@&|Arial|10|0|clBlack\r\nПр\xe8вет\r\n").problem; },
                   "строка 2: текст не в кодировке UTF-8"},
        ReasonCase{"rtf_no_header", [] { return rtfToPlainText("just text").status.problem; },
                   "нет заголовка RTF"},
        ReasonCase{"rtf_open_group", [] { return rtfToPlainText("{\\rtf1 abc").status.problem; },
                   "файл кончается внутри незакрытой группы"},
        ReasonCase{"descriptor_cut", [] { return readPictureRecords("\xff\x00").problem; },
                   "рисунок 1 (байт 0): длина описания рисунка обрезана"},
        ReasonCase{"bmp_pixels_cut", [] { return readPictureRecords(testenv::pictureRecordWithBmpHeader(5, 3, 24)).problem; },
                   "рисунок 1 (байт 259): точки рисунка BMP обрезаны"},
        ReasonCase{"bmp_too_large", [] { return readPictureRecords(testenv::pictureRecordWithBmpHeader(20000, 20000, 1)).problem; },
                   "рисунок 1 (байт 259): размер 20000 × 20000 точек больше допустимых 100 млн точек"}),
    [](const auto &info) { return std::string(info.param.name); });

// No reason is left in English: the only Latin letters are the names of the formats.
TEST(readProblemText, EveryReasonHasARussianText)
{
    texts::loadDefaultTexts();
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // Relies on the reasons having consecutive values with NotUtf8 first and PicturesTooLarge
    // last. A reason placed outside these two is not visited, so the bounds must move with the
    // enum.
    for (int r = int(ReadReason::NotUtf8); r <= int(ReadReason::PicturesTooLarge); ++r) {
        ReadProblem problem;
        problem.reason = ReadReason(r);
        // Some messages quote the offending value. A digit in quotes fills that spot without
        // adding a Latin letter that would fail the check below.
        problem.field = QStringLiteral("\"1\"");
        QString text = readProblemText(problem);
        EXPECT_FALSE(text.isEmpty()) << problem.english().toStdString();
        // The format names are cut out first, so any Latin letter still found belongs to an
        // untranslated text.
        text.remove(QStringLiteral("RTF")).remove(QStringLiteral("BMP")).remove(QStringLiteral("UTF-8"));
        EXPECT_FALSE(text.contains(latin)) << problem.english().toStdString();
    }
}

} // namespace
