/*
 * Checks that tree files are read and written as the tables here say, down to the bytes. Each
 * table row goes through TreeFile::read, and describe() flattens the nodes so that a whole tree
 * compares as one string. The read and UTF-8 tests then feed the same bytes to TreeFileScanner in
 * small pieces, which must give the same nodes and the same error. Other tests bound the depth,
 * write nodes and read them back, replay saved inputs and measure the room a caption takes.
 */
#include "formats/tree_file.h"
#include "formats/tree_file_scanner.h"

#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// One node a line: "R" or "P", depth, caption, icon, data reference and parent line, joined by
// spaces, so that a table row shows the whole result at a glance.
QString describe(const std::vector<TreeFile::Line> &lines)
{
    QStringList out;
    for (const TreeFile::Line &l : lines) {
        out << QStringLiteral("%1 %2 [%3] %4 [%5] %6")
                   .arg(l.topLevel ? "R" : "P")
                   .arg(l.depth)
                   .arg(l.caption)
                   .arg(l.icon)
                   .arg(l.dataRef)
                   .arg(l.parent);
    }
    // No line break follows the last node, and an empty list gives an empty string, so a file that
    // fails on its first line is expected as "".
    return out.join(QLatin1Char('\n'));
}

// What read() gives, with the bytes handed to the scanner a few at a time.
TreeFile::Content readInPieces(const QByteArray &bytes, qsizetype piece)
{
    std::vector<TreeFile::Line> lines;
    TreeFileScanner scanner([&lines](const TreeFile::LineBytes &l) {
        // The scanner hands over the two text fields as raw bytes, so they are decoded here to
        // compare with those of read().
        lines.push_back({l.topLevel, l.depth, TreeFile::decodeField(l.caption), l.icon,
                         TreeFile::decodeField(l.dataRef), l.parent});
    });
    // The last piece may be shorter, as sliced() must not reach past the end: 7 bytes in pieces of
    // 3 go in as 3, 3 and 1. Empty input feeds nothing and goes straight to finish().
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        scanner.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    // A last line without a line end is known to be over only here, so the lines are moved out
    // after this call and not before.
    TreeFile::Content content = scanner.finish();
    content.lines = std::move(lines);
    return content;
}

// Every way of cutting the file into pieces reads as the whole file does: a line, a CR LF or a
// character cut by the end of a piece included.
void expectSameInPieces(const QByteArray &bytes)
{
    const TreeFile::Content whole = TreeFile::read(bytes);
    // Pieces of 1 cut at every possible place, between CR and LF and inside every multi-byte
    // character; the longer ones put their cuts at other offsets.
    for (const qsizetype piece : {1, 2, 3, 5, 8}) {
        const TreeFile::Content cut = readInPieces(bytes, piece);
        EXPECT_EQ(describe(cut.lines).toStdString(), describe(whole.lines).toStdString()) << "pieces of " << piece;
        EXPECT_EQ(cut.errorLine, whole.errorLine) << "pieces of " << piece;
        EXPECT_EQ(cut.problem.reason, whole.problem.reason) << "pieces of " << piece;
        EXPECT_EQ(cut.problem.line, whole.problem.line) << "pieces of " << piece;
    }
}

// A section with a chain of children below it, the deepest at depth.
QByteArray chain(int depth)
{
    QByteArray bytes = "R|0|S|0|\r\n";
    for (int d = 1; d <= depth; ++d)
        bytes += "P|" + QByteArray::number(d) + "|n|1|\r\n";
    return bytes;
}

TEST(TreeFileDepth, AChildBelowTheBoundStopsReading)
{
    const TreeFile::Content bounded = TreeFile::read(chain(4), 3);
    EXPECT_EQ(bounded.lines.size(), 4u);
    EXPECT_EQ(bounded.errorLine, 5);
    EXPECT_EQ(bounded.errorText(), QStringLiteral("line 5: deeper than 3 levels"));
    // Without a bound (pramo-cli) any depth is read, without recursion.
    const TreeFile::Content whole = TreeFile::read(chain(30000));
    EXPECT_EQ(whole.lines.size(), 30001u);
    EXPECT_TRUE(whole.complete());
}

// One input and what reading it must give. A malformed line ends the read, so nodes lists just the
// lines before it, and reason is looked at only when errorLine is not 0.
struct ReadCase {
    const char *name;
    const char *bytes;
    const char *nodes;    // describe() of the lines read
    int errorLine;        // 0: read whole
    const char *reason;   // a part of the error text
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class TreeFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TreeFileReadTest, ReadsTheNodes)
{
    const ReadCase &c = GetParam();
    // The bytes end at the first NUL, so a row of the table cannot hold one.
    const TreeFile::Content content = TreeFile::read(QByteArray(c.bytes));
    EXPECT_EQ(describe(content.lines).toStdString(), c.nodes);
    EXPECT_EQ(content.errorLine, c.errorLine) << qPrintable(content.errorText());
    if (c.errorLine) {
        EXPECT_TRUE(content.errorText().startsWith(QStringLiteral("line %1: ").arg(c.errorLine)));
        EXPECT_EQ(content.problem.line, c.errorLine);
        EXPECT_TRUE(content.errorText().contains(QString::fromUtf8(c.reason))) << qPrintable(content.errorText());
    } else {
        EXPECT_FALSE(content.damaged()) << qPrintable(content.errorText());
    }
    expectSameInPieces(QByteArray(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeFileReadTest,
    ::testing::Values(
        ReadCase{"one_section", "R|0|Раздел корневой|0|\r\n", "R 0 [Раздел корневой] 0 [] -1", 0, ""},
        ReadCase{"defaults_of_new_nodes",
                 "R|0|Раздел корневой|0|\r\nP|1|Подраздел|1|\r\nP|2|Подраздел|2|MS@MSk3fa\r\nP|1|Подраздел|4|IM@\r\n",
                 "R 0 [Раздел корневой] 0 [] -1\nP 1 [Подраздел] 1 [] 0\nP 2 [Подраздел] 2 [MS@MSk3fa] 1\n"
                 "P 1 [Подраздел] 4 [IM@] 0",
                 0, ""},
        ReadCase{"empty_file", "", "", 0, ""},
        ReadCase{"byte_order_mark_alone", "\xEF\xBB\xBF", "", 0, ""},
        ReadCase{"byte_order_mark_then_empty_line", "\xEF\xBB\xBF\r\nR|0|A|0|\r\n", "", 1, "depth \"\""},
        ReadCase{"lf_ends", "R|0|A|0|\nP|1|B|1|\n", "R 0 [A] 0 [] -1\nP 1 [B] 1 [] 0", 0, ""},
        ReadCase{"cr_ends", "R|0|A|0|\rP|1|B|1|\r", "R 0 [A] 0 [] -1\nP 1 [B] 1 [] 0", 0, ""},
        ReadCase{"mixed_ends_no_final_end", "R|0|A|0|\r\nP|1|B|1|\rP|1|C|1|\nP|1|D|1|",
                 "R 0 [A] 0 [] -1\nP 1 [B] 1 [] 0\nP 1 [C] 1 [] 0\nP 1 [D] 1 [] 0", 0, ""},
        ReadCase{"bom_skipped", "\xEF\xBB\xBFR|0|A|0|\r\n", "R 0 [A] 0 [] -1", 0, ""},
        ReadCase{"bar_in_section_caption_shifts_fields", "R|0|a|1|0|\r\n", "R 0 [a] 1 [] -1", 0, ""},
        ReadCase{"bar_in_child_caption_shifts_fields", "R|0|S|0|\r\nP|1|a|2|3|\r\n",
                 "R 0 [S] 0 [] -1\nP 1 [a] 2 [3] 0", 0, ""},
        ReadCase{"data_ref_ends_at_fifth_bar", "R|0|S|0|\r\nP|1|x|2|MS@a|junk\r\n",
                 "R 0 [S] 0 [] -1\nP 1 [x] 2 [MS@a] 0", 0, ""},
        ReadCase{"data_ref_on_section_dropped", "R|0|S|0|MS@MSab12\r\n", "R 0 [S] 0 [] -1", 0, ""},
        ReadCase{"never_saved_data", "R|0|S|0|\r\nP|1|x|2|MS@\r\n", "R 0 [S] 0 [] -1\nP 1 [x] 2 [MS@] 0", 0, ""},
        ReadCase{"data_ref_taken_as_it_is", "R|0|S|0|\r\nP|1|x|1|zz@../../etc\r\n",
                 "R 0 [S] 0 [] -1\nP 1 [x] 1 [zz@../../etc] 0", 0, ""},
        ReadCase{"icons_outside_range_kept", "R|0|S|7|\r\nP|1|x|-1|\r\n", "R 0 [S] 7 [] -1\nP 1 [x] -1 [] 0", 0, ""},
        ReadCase{"section_depth_ignored", "R|abc|S|0|\r\n", "R 0 [S] 0 [] -1", 0, ""},
        ReadCase{"stale_ancestor_from_earlier_section", "R|0|A|0|\r\nP|1|B|1|\r\nP|2|C|1|\r\nR|0|D|0|\r\nP|2|E|1|\r\n",
                 "R 0 [A] 0 [] -1\nP 1 [B] 1 [] 0\nP 2 [C] 1 [] 1\nR 0 [D] 0 [] -1\nP 2 [E] 1 [] 1", 0, ""},
        ReadCase{"child_first", "P|1|x|1|\r\nR|0|S|0|\r\n", "", 1, "no node at depth 0"},
        ReadCase{"depth_jump", "R|0|S|0|\r\nP|3|x|1|\r\n", "R 0 [S] 0 [] -1", 2, "no node at depth 2"},
        ReadCase{"child_at_depth_zero", "R|0|S|0|\r\nP|0|x|1|\r\n", "R 0 [S] 0 [] -1", 2, "no node at depth -1"},
        ReadCase{"depth_not_decimal", "R|0|S|0|\r\nP|1|a|1|\r\nP|x|b|1|\r\nP|1|c|1|\r\n",
                 "R 0 [S] 0 [] -1\nP 1 [a] 1 [] 0", 3, "depth \"x\""},
        ReadCase{"depth_too_large", "R|0|S|0|\r\nP|99999999999|b|1|\r\n", "R 0 [S] 0 [] -1", 2, "depth"},
        ReadCase{"icon_not_decimal", "R|0|S|0|\r\nP|1|a|b|1|\r\n", "R 0 [S] 0 [] -1", 2, "icon index \"b\""},
        ReadCase{"bar_in_section_caption_breaks_icon", "R|0|a|b|0|\r\n", "", 1, "icon index \"b\""},
        ReadCase{"empty_line_inside", "R|0|S|0|\r\n\r\nP|1|x|1|\r\n", "R 0 [S] 0 [] -1", 2, "depth \"\""},
        ReadCase{"line_without_bars", "R\r\n", "", 1, "icon index \"R\""},
        ReadCase{"line_number_counts_cr_lf_once", "\xEF\xBB\xBFR|0|S|0|\r\nP|1|a|1|\rP|1|b|1|\nP|1|c|z|\r\n",
                 "R 0 [S] 0 [] -1\nP 1 [a] 1 [] 0\nP 1 [b] 1 [] 0", 4, "icon"}),
    [](const auto &info) { return std::string(info.param.name); });

struct Utf8Case {
    const char *name;
    const char *bytes;
    int errorLine;      // the line that stopped reading, 0 when all were read
    ReadReason reason;  // what damaged() reports
    // Where the reported damage is, counted from 1; it can be set while errorLine is 0, because
    // bad bytes do not stop the read.
    int problemLine;
};

void PrintTo(const Utf8Case &c, std::ostream *os) { *os << c.name; }

class TreeFileUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

// Bytes that are not UTF-8 are read as U+FFFD and written back as such: the file is damaged,
// although every node is read.
TEST_P(TreeFileUtf8Test, ReportsBytesThatAreNotUtf8)
{
    const Utf8Case &c = GetParam();
    const TreeFile::Content content = TreeFile::read(QByteArray(c.bytes));
    EXPECT_EQ(content.errorLine, c.errorLine);
    EXPECT_EQ(content.problem.reason, c.reason) << qPrintable(content.errorText());
    EXPECT_EQ(content.problem.line, c.problemLine);
    EXPECT_EQ(content.damaged(), c.reason != ReadReason::None);
    // A character cut between two pieces must not be taken for bytes that are not UTF-8.
    expectSameInPieces(QByteArray(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TreeFileUtf8Test,
    ::testing::Values(
        Utf8Case{"cp1251_caption", "R|0|\xcf\xf0\xe8|0|\r\n", 0, ReadReason::NotUtf8, 1},
        Utf8Case{"on_the_last_line", "R|0|S|0|\r\nP|1|a|1|\nP|1|\xe0|1|MS@\xff", 0, ReadReason::NotUtf8, 3},
        Utf8Case{"first_bad_line_counts", "R|0|\xc0\xaf|0|\r\nR|0|\xfe|0|\r\n", 0, ReadReason::NotUtf8, 1},
        Utf8Case{"cut_sequence_at_line_end", "R|0|S|0|\r\nP|1|a|1|MS@\xd0\r\nP|1|b|1|\r\n", 0, ReadReason::NotUtf8, 2},
        Utf8Case{"malformed_line_wins", "R|0|\xcf|0|\r\nP|x|a|1|\r\n", 2, ReadReason::TreeDepthNotNumber, 2},
        Utf8Case{"after_the_malformed_line_unseen", "R|0|S|0|\r\nP|x|a|1|\r\nP|1|\xcf|1|\r\n", 2,
                 ReadReason::TreeDepthNotNumber, 2},
        Utf8Case{"replacement_character_itself_is_fine", "R|0|\xef\xbf\xbd|0|\r\n", 0, ReadReason::None, 0},
        Utf8Case{"bom_is_fine", "\xEF\xBB\xBFR|0|\xd0\x90|0|\r\n", 0, ReadReason::None, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TreeFileWrite, WritesBytesExactly)
{
    std::vector<TreeFile::Line> lines{
        {true, 0, QStringLiteral("Раздел корневой"), 0, QString(), -1},
        {false, 1, QStringLiteral("Подраздел"), 1, QString(), 0},
        {false, 2, QStringLiteral("Покупки"), 2, QStringLiteral("MS@MSab12"), 1},
        {false, 1, QStringLiteral("a|b"), 4, QStringLiteral("IM@"), 0},
    };
    // Each line ends in CR LF and keeps the bar after its icon even without a data reference, no
    // byte-order mark comes first, and the bar in the last caption goes out as it is.
    const QByteArray expected("R|0|Раздел корневой|0|\r\nP|1|Подраздел|1|\r\nP|2|Покупки|2|MS@MSab12\r\n"
                              "P|1|a|b|4|IM@\r\n");
    EXPECT_EQ(TreeFile::write(lines), expected);
    EXPECT_TRUE(TreeFile::write({}).isEmpty());
}

TEST(TreeFileWrite, ReadsBackWhatItWrote)
{
    // Equal bytes can be asked for only because these are in the form write() gives: CR LF ends,
    // no mark at the start and no data reference on a section, which reading would drop. The mark
    // inside the last caption is text and has to survive.
    const QByteArray bytes("R|0|A|0|\r\nP|1|B|1|\r\nP|2|C|3|MR@MRzz99\r\nR|0|D|9|\r\nP|1|\xEF\xBB\xBF" "E|2|MS@\r\n");
    const TreeFile::Content content = TreeFile::read(bytes);
    ASSERT_TRUE(content.complete());
    EXPECT_EQ(TreeFile::write(content.lines), bytes);
}

// Inputs that once broke the reader: each must read, write and read back the same nodes.
TEST(TreeFileRegressions, ReplaysFuzzFindings)
{
    const QDir dir(QDir::cleanPath(testenv::dataPath(QStringLiteral("../../fuzz/regressions/tree_file"))));
    const QStringList names = dir.entryList(QDir::Files);
    // A wrong path gives an empty list too, and the loop below would then pass without replaying
    // anything.
    ASSERT_FALSE(names.isEmpty()) << qPrintable(dir.path());
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const TreeFile::Content content = TreeFile::read(file.readAll());
        // The first read may stop at a malformed line, so it is not asked to be complete. The
        // captions it did read hold no bar, since a bar ends the field, so nothing shifts on the
        // second read.
        const TreeFile::Content again = TreeFile::read(TreeFile::write(content.lines));
        EXPECT_TRUE(again.complete()) << qPrintable(name);
        EXPECT_EQ(describe(again.lines).toStdString(), describe(content.lines).toStdString()) << qPrintable(name);
    }
}

} // namespace

namespace {

struct CaptionCase {
    const char *name;
    const char *bytes; // the caption field
    const char16_t *text;
};

void PrintTo(const CaptionCase &c, std::ostream *os) { *os << c.name; }

class TreeFileCaptionTest : public ::testing::TestWithParam<CaptionCase> {};

// A million captions are held at once: each takes the room of its characters and no more.
TEST_P(TreeFileCaptionTest, TakesNoMoreRoomThanItsText)
{
    const CaptionCase &c = GetParam();
    const TreeFile::Content content = TreeFile::read(QByteArray("R|0|") + c.bytes + "|0|\r\n");
    ASSERT_EQ(content.lines.size(), 1u);
    const QString &caption = content.lines[0].caption;
    EXPECT_EQ(caption, QStringView(c.text).toString());
    // Both count UTF-16 units. Room set aside by byte count would fail here: "Дом" is 6 bytes in
    // UTF-8 but 3 units.
    EXPECT_EQ(caption.capacity(), caption.size());
}

// The character in beyond_the_basic_plane takes 4 bytes and becomes 2 units, so that caption goes
// from 6 bytes to 4 units. In byte_order_mark_kept the mark is not at the start of the file, so it
// stays as the first character of the caption.
INSTANTIATE_TEST_SUITE_P(
    Captions, TreeFileCaptionTest,
    ::testing::Values(CaptionCase{"cyrillic", "Покупки важные", u"Покупки важные"},
                      CaptionCase{"mixed", "Сад 2024 № 7", u"Сад 2024 № 7"},
                      CaptionCase{"beyond_the_basic_plane", "a\xf0\x9f\x98\x80z", u"a\U0001F600z"},
                      CaptionCase{"byte_order_mark_kept", "\xef\xbb\xbfДом", u"\uFEFFДом"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
