/*
 * Checks CollectionListFile, a list of "group|name|folder" lines, through its bytes, its queries
 * and its edits. Most checks are tables: a case's bytes go through fromBytes(), one query or edit
 * runs, and its result and the bytes of toBytes() are compared as text, so that a wrong line shows
 * up whole. Edits are tried in three ways: by group and name, by position, and by a reference that
 * holds all the fields and an occurrence. Longer tests then run several edits on one object, where
 * each step relies on the list left by the step before.
 */
#include "formats/collection_list_file.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The literals here are UTF-8 bytes; going through fromUtf8() also lets a case name a group by its
// replacement character, as "\xEF\xBF\xBD".
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Entries as "group|name|folder", one a line, so a case reads like the file it expects.
std::string describe(const QList<CollectionListEntry> &entries)
{
    std::string out;
    for (const CollectionListEntry &e : entries)
        out += (e.group + u'|' + e.name + u'|' + e.folder).toStdString() + "\n";
    return out;
}

// The brackets tell a list of one empty text, "[]", from an empty list, "". That difference
// matters for groups, where the empty group of "|x|p" is listed and an empty line gives none.
std::string describe(const QStringList &texts)
{
    std::string out;
    for (const QString &t : texts)
        out += "[" + t.toStdString() + "]";
    return out;
}

// --- Reading and writing the bytes --------------------------------------------------------------

struct ReadCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only ASCII
    // letters, digits and underscores.
    const char *name;
    // Taken as a C string, so a case cannot hold a zero byte: the reading would stop there.
    const char *bytes;
    const char *lines;   // each line in brackets
    const char *written; // toBytes() of what was read
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside
// ReadCase. Without it a failure would print the struct in GoogleTest's own fallback form instead
// of the case's name.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

// A fixture is bound to one parameter type, so each table below has an empty class of its own.
class CollectionListReadTest : public ::testing::TestWithParam<ReadCase> {};

// What is written may differ from what was read, as LF turns into CR LF and a leading mark goes,
// but the lines must not. The last check therefore reads the written bytes again and compares
// lines, not bytes.
TEST_P(CollectionListReadTest, ReadsTheLinesAndWritesThemInCrLf)
{
    const ReadCase &c = GetParam();
    const CollectionListFile file = CollectionListFile::fromBytes(QByteArray(c.bytes));
    EXPECT_EQ(describe(file.lines()), c.lines);
    EXPECT_EQ(file.toBytes().toStdString(), c.written);
    EXPECT_EQ(CollectionListFile::fromBytes(file.toBytes()).lines(), file.lines()) << "the written file reads back";
}

// In "two_marks" the first mark belongs to the file and is skipped, while the second stays as the
// first character of the line; writing puts one mark before it again, or the next reading would
// swallow the line's own. A single mark is simply not written back. Literals are cut after "\xBF"
// because a hex escape takes in every hex digit that follows: "\xBFA" would be one escape and not
// a mark and an "A".
INSTANTIATE_TEST_SUITE_P(
    Bytes, CollectionListReadTest,
    ::testing::Values(
        ReadCase{"crlf", "A|x|p\r\nB|y|q\r\n", "[A|x|p][B|y|q]", "A|x|p\r\nB|y|q\r\n"},
        ReadCase{"lf", "A|x|p\nB|y|q\n", "[A|x|p][B|y|q]", "A|x|p\r\nB|y|q\r\n"},
        ReadCase{"cr", "A|x|p\rB|y|q\r", "[A|x|p][B|y|q]", "A|x|p\r\nB|y|q\r\n"},
        ReadCase{"mixed_ends", "a\r\nb\nc\rd", "[a][b][c][d]", "a\r\nb\r\nc\r\nd\r\n"},
        // CR then CR LF: two line ends, so one empty line between.
        ReadCase{"cr_before_crlf", "a\r\r\nb\r\n", "[a][][b]", "a\r\n\r\nb\r\n"},
        ReadCase{"lf_cr_is_two_ends", "a\n\rb", "[a][][b]", "a\r\n\r\nb\r\n"},
        ReadCase{"no_end_after_last_line", "A|x|p", "[A|x|p]", "A|x|p\r\n"},
        ReadCase{"empty_file", "", "", ""},
        ReadCase{"only_a_line_end", "\r\n", "[]", "\r\n"},
        ReadCase{"empty_lines_kept", "\r\nA|x|p\r\n\r\n\r\nB|y|q\r\n\r\n", "[][A|x|p][][][B|y|q][]",
                 "\r\nA|x|p\r\n\r\n\r\nB|y|q\r\n\r\n"},
        ReadCase{"bom_skipped_and_not_written", "\xEF\xBB\xBF" "A|x|p\r\n", "[A|x|p]", "A|x|p\r\n"},
        ReadCase{"bom_only", "\xEF\xBB\xBF", "", ""},
        ReadCase{"two_marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "A|x|p\r\n", "[\xEF\xBB\xBF" "A|x|p]",
                 "\xEF\xBB\xBF\xEF\xBB\xBF" "A|x|p\r\n"},
        ReadCase{"bom_before_empty_line", "\xEF\xBB\xBF\r\nA|x|p", "[][A|x|p]", "\r\nA|x|p\r\n"},
        // Only a mark at the very start is one; later it is a character of its line.
        ReadCase{"bom_inside_kept", "A\r\n\xEF\xBB\xBF" "B", "[A][\xEF\xBB\xBF" "B]", "A\r\n\xEF\xBB\xBF" "B\r\n"},
        ReadCase{"utf8_text", "Работа|Заметки|/home/u/Заметки\r\n", "[Работа|Заметки|/home/u/Заметки]",
                 "Работа|Заметки|/home/u/Заметки\r\n"},
        // Bytes that are not UTF-8 read as replacement characters and are written as those.
        ReadCase{"invalid_utf8_written_as_read", "A|\xFF|p\r\nБ|\xD0\r\n\xEF\xBB\xBF" "C|x|p",
                 "[A|\xEF\xBF\xBD|p][Б|\xEF\xBF\xBD][\xEF\xBB\xBF" "C|x|p]",
                 "A|\xEF\xBF\xBD|p\r\nБ|\xEF\xBF\xBD\r\n\xEF\xBB\xBF" "C|x|p\r\n"},
        ReadCase{"invalid_utf8_after_a_mark", "\xEF\xBB\xBF\xEF\xBB\xBF" "A|\xC0\xAF\n", "[\xEF\xBB\xBF" "A|\xEF\xBF\xBD\xEF\xBF\xBD]",
                 "\xEF\xBB\xBF\xEF\xBB\xBF" "A|\xEF\xBF\xBD\xEF\xBF\xBD\r\n"},
        // Lines no command touches are written as they were read.
        ReadCase{"odd_lines_kept", "abc\r\nA|x|p|extra\r\n  \r\n||\r\n", "[abc][A|x|p|extra][  ][||]",
                 "abc\r\nA|x|p|extra\r\n  \r\n||\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Queries ------------------------------------------------------------------------------------

struct QueryCase {
    const char *name;
    const char *bytes;
    const char *groups;    // each group in brackets
    const char *group;     // the group asked for
    // Whole entries, not names, one a line; empty when no line has that group.
    const char *ofGroup;   // collectionsOf(group)
    const char *all;       // allCollections()
};

void PrintTo(const QueryCase &c, std::ostream *os) { *os << c.name; }

class CollectionListQueryTest : public ::testing::TestWithParam<QueryCase> {};

// All three queries run on the same unedited list, so a case shows how they differ on the same
// lines: groups() names a group once, while collectionsOf() and allCollections() keep repeated
// lines in file order.
TEST_P(CollectionListQueryTest, ListsGroupsAndCollections)
{
    const QueryCase &c = GetParam();
    const CollectionListFile file = CollectionListFile::fromBytes(QByteArray(c.bytes));
    EXPECT_EQ(describe(file.groups()), c.groups);
    EXPECT_EQ(describe(file.collectionsOf(q(c.group))), c.ofGroup);
    EXPECT_EQ(describe(file.allCollections()), c.all);
}

// The number of separators decides how a short line is read. In "missing_fields_empty" the line
// "A|x" has an empty folder, but "B", with no separator at all, stands for group, name and folder
// alike and gives "B|B|B". Groups are matched character for character: "a", "A" and "a " are three
// groups, and a line of one space has the group " ".
INSTANTIATE_TEST_SUITE_P(
    Queries, CollectionListQueryTest,
    ::testing::Values(
        QueryCase{"two_groups", "A|x|C:\\D\\x\r\nA|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n", "[A][B]", "A",
                  "A|x|C:\\D\\x\nA|y|C:\\D\\y\n", "A|x|C:\\D\\x\nA|y|C:\\D\\y\nB|z|C:\\D\\z\n"},
        QueryCase{"first_appearance_order", "B|a|1\r\nA|b|2\r\nB|c|3\r\nC|d|4\r\nA|e|5\r\n", "[B][A][C]", "B",
                  "B|a|1\nB|c|3\n", "B|a|1\nA|b|2\nB|c|3\nC|d|4\nA|e|5\n"},
        // Empty lines are no group and no collection, but the listing without grouping shows them.
        QueryCase{"empty_lines", "\r\nA|x|p\r\n\r\nA|y|q\r\n", "[A]", "", "", "||\nA|x|p\n||\nA|y|q\n"},
        QueryCase{"without_grouping", "|x|C:\\D\\x\r\nA|y|C:\\D\\y\r\n", "[][A]", "", "|x|C:\\D\\x\n",
                  "|x|C:\\D\\x\nA|y|C:\\D\\y\n"},
        QueryCase{"names_compared_exactly", "a|x|1\r\nA|y|2\r\na |z|3\r\n", "[a][A][a ]", "a", "a|x|1\n",
                  "a|x|1\nA|y|2\na |z|3\n"},
        QueryCase{"unknown_group", "A|x|1\r\n", "[A]", "B", "", "A|x|1\n"},
        QueryCase{"line_without_separator", "abc\r\n", "[abc]", "abc", "abc|abc|abc\n", "abc|abc|abc\n"},
        QueryCase{"fields_after_the_third_ignored", "A|x|p|extra|more\r\n", "[A]", "A", "A|x|p\n", "A|x|p\n"},
        QueryCase{"missing_fields_empty", "A|x\r\nB\r\n", "[A][B]", "A", "A|x|\n", "A|x|\nB|B|B\n"},
        QueryCase{"whitespace_line_is_not_empty", " \r\n", "[ ]", " ", " | | \n", " | | \n"},
        QueryCase{"cyrillic_names", "Дом|Сад|/д/с\r\nДел|Сад|/д/д\r\nДом|Лес|/д/л\r\n", "[Дом][Дел]", "Дом",
                  "Дом|Сад|/д/с\nДом|Лес|/д/л\n", "Дом|Сад|/д/с\nДел|Сад|/д/д\nДом|Лес|/д/л\n"},
        // A mark inside the file is a character of its group, so the group without it is another.
        QueryCase{"mark_inside_belongs_to_the_group", "A|x|1\r\n\xEF\xBB\xBF" "B|y|2\r\nB|z|3\r\n",
                  "[A][\xEF\xBB\xBF" "B][B]", "B", "B|z|3\n", "A|x|1\n\xEF\xBB\xBF" "B|y|2\nB|z|3\n"},
        QueryCase{"invalid_utf8_found_by_its_replacement", "\xFF|x|1\r\nA|y|2\r\n", "[\xEF\xBF\xBD][A]",
                  "\xEF\xBF\xBD", "\xEF\xBF\xBD|x|1\n", "\xEF\xBF\xBD|x|1\nA|y|2\n"},
        QueryCase{"empty_file", "", "", "", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// --- Edits --------------------------------------------------------------------------------------

enum class Edit { Add, RenameGroup, RenameCollection, Move, Delete, RenameAt, DeleteAt };

struct EditCase {
    const char *name;
    const char *bytes;
    Edit edit;
    const char *a; // group, or the new name for RenameAt
    const char *b; // name, or the new group name
    const char *c; // folder, new name or target group
    // Counted from 0 over all lines, empty ones included. A negative position, or one equal to the
    // number of lines, changes nothing.
    int position;  // RenameAt, DeleteAt
    // The text apply() makes of the edit's return value, such as "changed", "moved" or "folder
    // p1".
    const char *result;
    const char *written; // toBytes() after the edit
};

void PrintTo(const EditCase &c, std::ostream *os) { *os << c.name; }

// Runs the one edit a case asks for and turns its outcome into text, since the edits return
// different types: bool, MoveResult or an optional folder. The file is changed in place, so the
// caller checks the bytes afterwards.
std::string apply(CollectionListFile &file, const EditCase &c)
{
    const auto changed = [](bool yes) { return std::string(yes ? "changed" : "unchanged"); };
    // Keeps a removed line with an empty folder, "folder ", apart from no line removed, "none".
    // The case "delete_at_empty_line" depends on it.
    const auto folder = [](const std::optional<QString> &f) { return f ? "folder " + f->toStdString() : "none"; };
    switch (c.edit) {
    case Edit::Add: file.add(q(c.a), q(c.b), q(c.c)); return "added";
    case Edit::RenameGroup: return changed(file.renameGroup(q(c.a), q(c.b)));
    case Edit::RenameCollection: return changed(file.renameCollection(q(c.a), q(c.b), q(c.c)));
    case Edit::Move:
        // The two refusals are told apart: one means that no line has the target group, the other
        // that the collection to move was not found.
        switch (file.moveCollection(q(c.a), q(c.b), q(c.c))) {
        case CollectionListFile::MoveResult::Moved: return "moved";
        case CollectionListFile::MoveResult::NoSuchGroup: return "no such group";
        case CollectionListFile::MoveResult::NoSuchCollection: return "no such collection";
        }
        return "?";
    case Edit::Delete: return folder(file.deleteCollection(q(c.a), q(c.b)));
    case Edit::RenameAt: return changed(file.renameAt(c.position, q(c.a)));
    case Edit::DeleteAt: return folder(file.deleteAt(c.position));
    }
    // Reached only by a value without a case above. No table expects "?", so such an edit fails
    // its test.
    return "?";
}

class CollectionListEditTest : public ::testing::TestWithParam<EditCase> {};

// The edit has to run before the bytes are compared. Even a refused edit is followed by a full
// write, so "A|x|p|extra" with a bare LF comes out with CR LF and its fourth field still in place.
TEST_P(CollectionListEditTest, EditsTheFirstMatchingLine)
{
    const EditCase &c = GetParam();
    CollectionListFile file = CollectionListFile::fromBytes(QByteArray(c.bytes));
    EXPECT_EQ(apply(file, c), c.result);
    EXPECT_EQ(file.toBytes().toStdString(), c.written);
    EXPECT_EQ(CollectionListFile::fromBytes(file.toBytes()).lines(), file.lines()) << "the written file reads back";
}

// Serves as the input and, for refused edits, as the expected output too. That works only because
// its lines already end in CR LF, the form that toBytes() writes.
constexpr const char *kThree = "A|x|C:\\D\\x\r\nA|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n";
// The first and last lines share group and name and differ only in folder, so p1 or p2 in the
// result shows which of them was edited.
constexpr const char *kTwins = "A|x|p1\r\nB|b|pb\r\nA|x|p2\r\n";

// An edited line is rebuilt from its three fields, and the others keep their text. In
// "rename_group_rebuilds_only_its_lines" the line "A|x|p|extra" becomes "C|x|p" and "A|y" becomes
// "C|y|", while "B|z|q|more" keeps its extra field. Renaming a group touches each of its lines;
// renaming, moving or deleting a collection takes the first match only. A moved line stays at its
// place and changes its group: in kThree, y remains the second line.
INSTANTIATE_TEST_SUITE_P(
    Edits, CollectionListEditTest,
    ::testing::Values(
        EditCase{"add_with_group", "A|x|p\r\n", Edit::Add, "Work", "Notes", "C:\\Data\\Notes", 0, "added",
                 "A|x|p\r\nWork|Notes|C:\\Data\\Notes\r\n"},
        EditCase{"add_without_group", "", Edit::Add, "", "Notes", "C:\\Data\\Notes", 0, "added",
                 "|Notes|C:\\Data\\Notes\r\n"},
        EditCase{"add_after_a_last_line_without_end", "A|x|p", Edit::Add, "B", "y", "q", 0, "added",
                 "A|x|p\r\nB|y|q\r\n"},
        EditCase{"add_after_empty_lines", "A|x|p\r\n\r\n", Edit::Add, "B", "y", "q", 0, "added",
                 "A|x|p\r\n\r\nB|y|q\r\n"},
        EditCase{"add_a_name_already_listed", "A|x|p\r\n", Edit::Add, "A", "x", "p", 0, "added",
                 "A|x|p\r\nA|x|p\r\n"},

        EditCase{"rename_group_every_line", kThree, Edit::RenameGroup, "A", "C", "", 0, "changed",
                 "C|x|C:\\D\\x\r\nC|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n"},
        EditCase{"rename_group_rebuilds_only_its_lines", "A|x|p|extra\r\n\r\nB|z|q|more\r\nA|y\r\n",
                 Edit::RenameGroup, "A", "C", "", 0, "changed", "C|x|p\r\n\r\nB|z|q|more\r\nC|y|\r\n"},
        EditCase{"rename_group_unknown", "A|x|p|extra\n", Edit::RenameGroup, "Q", "C", "", 0, "unchanged",
                 "A|x|p|extra\r\n"},
        EditCase{"rename_group_exact_case", "a|x|1\r\nA|y|2\r\n", Edit::RenameGroup, "A", "C", "", 0, "changed",
                 "a|x|1\r\nC|y|2\r\n"},
        EditCase{"rename_group_never_touches_empty_lines", "\r\n|x|p\r\n", Edit::RenameGroup, "", "G", "", 0,
                 "changed", "\r\nG|x|p\r\n"},
        EditCase{"rename_group_of_line_without_separator", "abc\r\n", Edit::RenameGroup, "abc", "G", "", 0,
                 "changed", "G|abc|abc\r\n"},

        EditCase{"rename_collection", kThree, Edit::RenameCollection, "A", "y", "w", 0, "changed",
                 "A|x|C:\\D\\x\r\nA|w|C:\\D\\y\r\nB|z|C:\\D\\z\r\n"},
        EditCase{"rename_collection_first_of_twins", kTwins, Edit::RenameCollection, "A", "x", "w", 0, "changed",
                 "A|w|p1\r\nB|b|pb\r\nA|x|p2\r\n"},
        EditCase{"rename_collection_to_empty", "A|x|p\r\n", Edit::RenameCollection, "A", "x", "", 0, "changed",
                 "A||p\r\n"},
        EditCase{"rename_collection_in_other_group", "B|x|pb\r\nA|x|pa\r\n", Edit::RenameCollection, "A", "x", "w",
                 0, "changed", "B|x|pb\r\nA|w|pa\r\n"},
        EditCase{"rename_collection_unknown", "A|x|p\n", Edit::RenameCollection, "A", "X", "w", 0, "unchanged",
                 "A|x|p\r\n"},
        EditCase{"rename_collection_with_empty_name", "A||p\r\n", Edit::RenameCollection, "A", "", "w", 0,
                 "changed", "A|w|p\r\n"},

        EditCase{"move_to_unknown_group", kThree, Edit::Move, "A", "y", "Q", 0, "no such group", kThree},
        EditCase{"move_to_existing_group", kThree, Edit::Move, "A", "y", "B", 0, "moved",
                 "A|x|C:\\D\\x\r\nB|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n"},
        EditCase{"move_first_of_twins", kTwins, Edit::Move, "A", "x", "B", 0, "moved",
                 "B|x|p1\r\nB|b|pb\r\nA|x|p2\r\n"},
        EditCase{"move_unknown_collection", kThree, Edit::Move, "A", "z", "B", 0, "no such collection", kThree},
        // An empty line carries no group, not even the empty one.
        EditCase{"move_to_empty_group_only_empty_lines", "\r\nA|x|p\r\n", Edit::Move, "A", "x", "", 0,
                 "no such group", "\r\nA|x|p\r\n"},
        EditCase{"move_to_empty_group", "|w|q\r\nA|x|p\r\n", Edit::Move, "A", "x", "", 0, "moved",
                 "|w|q\r\n|x|p\r\n"},
        EditCase{"move_group_compared_exactly", "a|w|q\r\nA|x|p\r\n", Edit::Move, "A", "x", "a ", 0,
                 "no such group", "a|w|q\r\nA|x|p\r\n"},

        EditCase{"delete_first_of_group", kThree, Edit::Delete, "A", "x", "", 0, "folder C:\\D\\x",
                 "A|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n"},
        EditCase{"delete_first_of_twins", kTwins, Edit::Delete, "A", "x", "", 0, "folder p1",
                 "B|b|pb\r\nA|x|p2\r\n"},
        EditCase{"delete_in_other_group", "B|x|pb\r\nA|x|pa\r\n", Edit::Delete, "A", "x", "", 0, "folder pa",
                 "B|x|pb\r\n"},
        EditCase{"delete_unknown", kThree, Edit::Delete, "B", "x", "", 0, "none", kThree},
        EditCase{"delete_keeps_empty_lines", "\r\nA|x|p\r\n\r\n", Edit::Delete, "A", "x", "", 0, "folder p",
                 "\r\n\r\n"},
        EditCase{"delete_empty_name_skips_empty_lines", "\r\n||q\r\n", Edit::Delete, "", "", "", 0, "folder q",
                 "\r\n"},

        EditCase{"rename_at_counts_empty_lines", "|x|px\r\n\r\nA|y|py\r\n", Edit::RenameAt, "z", "", "", 2,
                 "changed", "|x|px\r\n\r\nA|z|py\r\n"},
        EditCase{"rename_at_second_of_twins", kTwins, Edit::RenameAt, "w", "", "", 2, "changed",
                 "A|x|p1\r\nB|b|pb\r\nA|w|p2\r\n"},
        EditCase{"rename_at_empty_line", "\r\n", Edit::RenameAt, "z", "", "", 0, "changed", "|z|\r\n"},
        EditCase{"rename_at_past_the_end", "A|x|p\n", Edit::RenameAt, "z", "", "", 1, "unchanged", "A|x|p\r\n"},
        EditCase{"rename_at_negative", "A|x|p\n", Edit::RenameAt, "z", "", "", -1, "unchanged", "A|x|p\r\n"},
        EditCase{"delete_at_second_of_twins", kTwins, Edit::DeleteAt, "", "", "", 2, "folder p2",
                 "A|x|p1\r\nB|b|pb\r\n"},
        EditCase{"delete_at_empty_line", "|x|px\r\n\r\nA|y|py\r\n", Edit::DeleteAt, "", "", "", 1, "folder ",
                 "|x|px\r\nA|y|py\r\n"},
        // The line that comes first begins with the character of a byte-order mark: the writer
        // puts a mark before it, so that the reader keeps it as the line's own.
        EditCase{"delete_before_a_line_beginning_with_a_mark", "A|x|p\r\n\xEF\xBB\xBF" "B|y|q\r\n", Edit::Delete,
                 "A", "x", "", 0, "folder p", "\xEF\xBB\xBF\xEF\xBB\xBF" "B|y|q\r\n"},
        EditCase{"delete_at_past_the_end", "A|x|p\r\n", Edit::DeleteAt, "", "", "", 1, "none", "A|x|p\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// The panel's commands one after another: each write is the whole list as it then stands.
TEST(CollectionListFile, WritesTheWholeListAfterEachEdit)
{
    // The mark and the bare LF ends are both gone from the first write on.
    CollectionListFile file = CollectionListFile::fromBytes(QByteArray("\xEF\xBB\xBF" "A|x|C:\\D\\x\nA|y|C:\\D\\y\n"));
    file.add(q("B"), q("z"), q("C:\\D\\z"));
    EXPECT_EQ(file.toBytes(), "A|x|C:\\D\\x\r\nA|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n");
    // The target group exists only because of the add before; without that line the answer would
    // be NoSuchGroup.
    EXPECT_EQ(file.moveCollection(q("A"), q("y"), q("B")), CollectionListFile::MoveResult::Moved);
    EXPECT_EQ(file.toBytes(), "A|x|C:\\D\\x\r\nB|y|C:\\D\\y\r\nB|z|C:\\D\\z\r\n");
    EXPECT_TRUE(file.renameGroup(q("B"), q("Б")));
    EXPECT_EQ(file.toBytes(), QByteArray("A|x|C:\\D\\x\r\nБ|y|C:\\D\\y\r\nБ|z|C:\\D\\z\r\n"));
    // The returned optional equals a text only if it holds one, so this also checks that a line
    // was found.
    EXPECT_EQ(file.deleteCollection(q("A"), q("x")), q("C:\\D\\x"));
    EXPECT_EQ(file.toBytes(), QByteArray("Б|y|C:\\D\\y\r\nБ|z|C:\\D\\z\r\n"));
    EXPECT_EQ(file.groups(), QStringList{q("Б")});
    // Position 0 is used twice: once the first line is gone, the next one moves up to it.
    EXPECT_EQ(file.deleteAt(0), q("C:\\D\\y"));
    EXPECT_EQ(file.deleteAt(0), q("C:\\D\\z"));
    EXPECT_TRUE(file.isEmpty());
    // A list without lines writes no bytes at all, not even a line end; "\r\n" would read back as
    // one empty line.
    EXPECT_EQ(file.toBytes(), QByteArray());
}

// Lines read and lines edited side by side: the queries see one list, whatever each line became.
TEST(CollectionListFile, QueriesReadAndEditedLinesAlike)
{
    // The character that the bytes EF BB BF decode to when they do not open the file.
    const QString mark(QChar(0xFEFF));
    CollectionListFile file = CollectionListFile::fromBytes(
        QByteArray("Дом|a|1\r\nB|b|2\r\n\xEF\xBB\xBF" "C|c|3\r\nДом|d|4\r\n"));
    // From here on the first line is an edited one, while "Дом|d|4" is still as it was read; both
    // must count as the same group.
    EXPECT_TRUE(file.renameCollection(q("Дом"), q("a"), q("a2")));
    file.add(q("B"), q("e"), q("5"));
    EXPECT_EQ(file.groups(), (QStringList{q("Дом"), q("B"), mark + q("C")})) << "an edited line's group is listed once";
    EXPECT_EQ(describe(file.collectionsOf(q("Дом"))), "Дом|a2|1\nДом|d|4\n");
    EXPECT_EQ(describe(file.collectionsOf(mark + q("C"))), "\xEF\xBB\xBF" "C|c|3\n");
    // The mark is part of the target's name, so the move has to ask for it together with "C".
    EXPECT_EQ(file.moveCollection(q("B"), q("e"), mark + q("C")), CollectionListFile::MoveResult::Moved);
    EXPECT_EQ(file.moveCollection(q("Дом"), q("a2"), q("B")), CollectionListFile::MoveResult::Moved);
    // The line moved just before now stands in group B ahead of this one, so it is the name "b"
    // that picks the second line and its folder "2".
    EXPECT_EQ(file.deleteCollection(q("B"), q("b")), q("2"));
    // Moves have kept every line at its place: the one added last is still last, now in the marked
    // group. The first line does not begin with a mark, so none is written before it.
    EXPECT_EQ(file.toBytes(), QByteArray("B|a2|1\r\n\xEF\xBB\xBF" "C|c|3\r\nДом|d|4\r\n\xEF\xBB\xBF" "C|e|5\r\n"));
}

// A text with a lone surrogate is written with '?' in its place, yet it is not the '?' of a line read.
TEST(CollectionListFile, LoneSurrogateNamesOnlyItsOwnLine)
{
    // Half of a surrogate pair has no UTF-8 form of its own, so this text cannot survive a write.
    const QString lone(QChar(0xD800));
    CollectionListFile file = CollectionListFile::fromBytes(QByteArray("?|?|1\r\n"));
    EXPECT_TRUE(file.collectionsOf(lone).isEmpty());
    // The group "?" matches the line but the name does not, and both are needed for a rename.
    EXPECT_FALSE(file.renameCollection(q("?"), lone, q("x")));
    file.add(lone, lone, q("2"));
    EXPECT_EQ(file.groups(), (QStringList{q("?"), lone}));
    // The "?" line stands first, so getting "2" shows that it was passed over. Were the two
    // compared by their written bytes, this would return "1".
    EXPECT_EQ(file.deleteCollection(lone, lone), q("2"));
    EXPECT_EQ(file.deleteCollection(q("?"), q("?")), q("1"));
}

// --- Edits of an entry by what it holds ----------------------------------------------------------

// The reference of every line leads back to that line, whatever lines read alike before it; a
// field read alone is the field of the whole line.
TEST(CollectionListFile, RefOfEachLineFindsThatLine)
{
    CollectionListFile file = CollectionListFile::fromBytes(QByteArray(
        "|x|p\r\n\r\nA|x|p\r\n|x|p\r\n\r\n||\r\nabc\r\nA|x|p\r\nДом|Сад|/д|+\r\n\xEF\xBB\xBF" "B|\xEF\xBB\xBF" "y|q\r\n"));
    file.add(q("A"), q("x"), q("p")); // a line edited beside the ones read
    for (qsizetype line = 0; line < file.size(); ++line) {
        const CollectionListEntry entry = file.entryAt(line);
        // fieldAt() counts fields from 1: group, name, folder. It must follow the same rules as
        // entryAt() for short lines, such as "abc", which gives "abc" three times.
        EXPECT_EQ((QStringList{file.fieldAt(line, 1), file.fieldAt(line, 2), file.fieldAt(line, 3)}),
                  (QStringList{entry.group, entry.name, entry.folder}))
            << "line " << line;
    }
    // A reference remembers the listing it was made for, because that changes the count. Among all
    // lines "||" follows two empty lines that read the same; among the non-empty lines it is the
    // first of its kind.
    for (const CollectionListing listing : {CollectionListing::AllLines, CollectionListing::NonEmptyLines}) {
        for (qsizetype line = 0; line < file.size(); ++line) {
            // An empty line has no entry in a listing that leaves such lines out, so its reference
            // must find nothing and not slip to "||", which has equal fields.
            const bool skipped = listing == CollectionListing::NonEmptyLines && file.isEmptyAt(line);
            EXPECT_EQ(file.find(file.refAt(line, listing)), skipped ? -1 : line)
                << "line " << line << (skipped ? ", skipped" : "");
        }
        // One past the last line is allowed as an argument and gives a reference that finds
        // nothing.
        EXPECT_EQ(file.find(file.refAt(file.size(), listing)), -1);
    }
    EXPECT_EQ(file.refAt(7, CollectionListing::NonEmptyLines).occurrence, 1);
    // The fourth field "+" is no part of the entry: the folder ends at the third separator.
    EXPECT_EQ(file.entryAt(8), (CollectionListEntry{q("Дом"), q("Сад"), q("/д")}));
    EXPECT_EQ(file.linesOf(q("A")), (QList<qsizetype>{2, 7, 10}));
    EXPECT_EQ(file.linesOf(QString()), (QList<qsizetype>{0, 3, 5})) << "empty lines are in no group";
}

enum class RefEdit { Rename, Move, Remove };

struct RefCase {
    const char *name;
    const char *bytes;
    const char *group;
    const char *entry; // name of the entry
    const char *folder;
    // Which of the lines with the same three fields is meant, counted from 0. Other lines in
    // between do not count.
    int occurrence;
    // Says whether empty lines take part in that count.
    CollectionListing listing;
    RefEdit edit;
    // Not used by Remove, whose cases leave it empty.
    const char *arg; // new name or group
    const char *result;
    const char *written;
};

void PrintTo(const RefCase &c, std::ostream *os) { *os << c.name; }

class CollectionListRefTest : public ::testing::TestWithParam<RefCase> {};

// Each of the three edits finds its line through the reference alone, with no position given. If
// the line is not there, the list must come out as it went in.
TEST_P(CollectionListRefTest, EditsOnlyTheLineOfTheEntry)
{
    const RefCase &c = GetParam();
    CollectionListFile file = CollectionListFile::fromBytes(QByteArray(c.bytes));
    // Put together by hand and not by refAt(), so that a case can name an entry or an occurrence
    // that the list does not have.
    const CollectionListRef ref{{q(c.group), q(c.entry), q(c.folder)}, c.occurrence, c.listing};
    std::string result;
    switch (c.edit) {
    case RefEdit::Rename: result = file.rename(ref, q(c.arg)) ? "changed" : "unchanged"; break;
    case RefEdit::Move:
        switch (file.move(ref, q(c.arg))) {
        case CollectionListFile::MoveResult::Moved: result = "moved"; break;
        case CollectionListFile::MoveResult::NoSuchGroup: result = "no such group"; break;
        case CollectionListFile::MoveResult::NoSuchCollection: result = "no such collection"; break;
        }
        break;
    case RefEdit::Remove: {
        const std::optional<QString> folder = file.remove(ref);
        // An empty folder still counts as a removal: taking out an empty line gives "folder ",
        // while a reference without a line gives "none".
        result = folder ? "folder " + folder->toStdString() : "none";
        break;
    }
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(file.toBytes().toStdString(), c.written);
}

constexpr auto kAll = CollectionListing::AllLines;
constexpr auto kNonEmpty = CollectionListing::NonEmptyLines;
// Also the expected output where the entry is not in the list, so it has to be in the written form
// already.
constexpr const char *kAbd = "|a|/data/a\r\n|b|/data/b\r\n|d|/data/d\r\n";

// The folder is compared too, which the edits by group and name do not do. In
// "same_name_other_folder" occurrence 0 of "A|x|p2" is the second line, since "A|x|p1" is not
// equal to it. In "second_of_equal_lines" occurrence 1 passes over "A|y|q" and renames the third
// line. An occurrence of -1, or one past the last equal line, finds nothing and does not fall back
// to a near match.
INSTANTIATE_TEST_SUITE_P(
    Refs, CollectionListRefTest,
    ::testing::Values(
        // An entry the list never took matches no line, wherever it stood in a box.
        RefCase{"entry_never_listed", kAbd, "", "long", "/data/long", 0, kAll, RefEdit::Remove, "", "none", kAbd},
        RefCase{"entry_never_listed_renamed", kAbd, "", "long", "/data/long", 0, kAll, RefEdit::Rename, "w",
                "unchanged", kAbd},
        RefCase{"remove_by_all_three_fields", kAbd, "", "d", "/data/d", 0, kAll, RefEdit::Remove, "",
                "folder /data/d", "|a|/data/a\r\n|b|/data/b\r\n"},
        RefCase{"same_name_other_folder", "A|x|p1\r\nA|x|p2\r\n", "A", "x", "p2", 0, kNonEmpty, RefEdit::Remove, "",
                "folder p2", "A|x|p1\r\n"},
        RefCase{"same_name_other_group", "A|x|p\r\nB|x|p\r\n", "B", "x", "p", 0, kAll, RefEdit::Rename, "w",
                "changed", "A|x|p\r\nB|w|p\r\n"},
        RefCase{"second_of_equal_lines", "|x|p\r\nA|y|q\r\n|x|p\r\n", "", "x", "p", 1, kAll, RefEdit::Rename, "w",
                "changed", "|x|p\r\nA|y|q\r\n|w|p\r\n"},
        RefCase{"occurrence_past_the_last", "|x|p\r\n", "", "x", "p", 1, kAll, RefEdit::Remove, "", "none",
                "|x|p\r\n"},
        RefCase{"negative_occurrence", "|x|p\r\n", "", "x", "p", -1, kAll, RefEdit::Remove, "", "none", "|x|p\r\n"},
        // Without grouping an empty line is an entry of its own; within a group it is none.
        RefCase{"empty_line_in_all_lines", "\r\n||\r\n|x|p\r\n", "", "", "", 0, kAll, RefEdit::Remove, "",
                "folder ", "||\r\n|x|p\r\n"},
        RefCase{"empty_line_skipped_in_a_group", "\r\n||\r\n|x|p\r\n", "", "", "", 0, kNonEmpty, RefEdit::Remove,
                "", "folder ", "\r\n|x|p\r\n"},
        RefCase{"fields_after_the_third", "A|x|p|extra\r\n", "A", "x", "p", 0, kNonEmpty, RefEdit::Rename, "w",
                "changed", "A|w|p\r\n"},
        RefCase{"line_without_separator", "abc\r\n", "abc", "abc", "abc", 0, kAll, RefEdit::Rename, "w", "changed",
                "abc|w|abc\r\n"},
        RefCase{"cyrillic_read_line", "Дом|Сад|/д/с\r\nДом|Сад|/д/л\r\n", "Дом", "Сад", "/д/л", 0, kNonEmpty,
                RefEdit::Remove, "", "folder /д/л", "Дом|Сад|/д/с\r\n"},
        RefCase{"file_not_utf8", "\xFF|x|1\r\n\xFF|x|2\r\n", "\xEF\xBF\xBD", "x", "2", 0, kNonEmpty,
                RefEdit::Remove, "", "folder 2", "\xEF\xBF\xBD|x|1\r\n"},
        RefCase{"move_the_entry", "A|x|p1\r\nA|x|p2\r\nB|y|q\r\n", "A", "x", "p2", 0, kNonEmpty, RefEdit::Move, "B",
                "moved", "A|x|p1\r\nB|x|p2\r\nB|y|q\r\n"},
        RefCase{"move_to_unknown_group", "A|x|p\r\n", "A", "x", "p", 0, kNonEmpty, RefEdit::Move, "Q",
                "no such group", "A|x|p\r\n"},
        RefCase{"move_entry_never_listed", "A|x|p\r\nB|y|q\r\n", "A", "x", "other", 0, kNonEmpty, RefEdit::Move,
                "B", "no such collection", "A|x|p\r\nB|y|q\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
