/*
 * Fixes the text format of the settings file from both sides: which lines readSettings applies,
 * and which lines buildSettingsLines produces and in what order. A line is a key and a value, each
 * closed by a bar, and the parts of a compound value are parted by backquotes. The read cases
 * compare against default settings changed by a small function, while the write tests mostly start
 * from one filled-in record. The last test joins both directions through kept_lines, where lines
 * that could not be applied wait to be written back.
 */
#include "formats/settings_file.h"
#include "formats/text_file_lines.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QByteArray utf8(const char *text) { return QByteArray(text); }

// The expectation is a plain function pointer, so the lambdas in the table cannot capture
// anything; shared values such as kArialRed have to live at namespace scope.
struct ReadCase {
    const char *name;
    const char *file;
    void (*expect)(SettingsFile &); // turns the defaults into the expected values
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class SettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTest, AppliesTheLines)
{
    SettingsFile read;
    readSettings(read, utf8(GetParam().file));
    // The lines not applied are kept for the writer; what they set is nothing.
    read.kept_lines.clear();
    // Both sides start from the same defaults, so an empty lambda in the table states that the
    // file changed no setting at all.
    SettingsFile expected;
    GetParam().expect(expected);
    EXPECT_EQ(read, expected);
}

// The red part sits in the lowest byte, and blue in the third. The cases read this same value from
// the name clRed and from $000000FF.
const FontSpec kArialRed{QStringLiteral("Arial"), 10, 3, 0x0000FF};

// The flags do not share one rule: yes_mash takes just the exact word "true", while yes_spis also
// takes other letter cases and numbers, 0 meaning off. Order counts for edit_up, which is ignored
// until yes_mash has been switched on by an earlier line. Spaces inside numbers are dropped, so "
// 2 5 " gives 25, and values out of range are refused: 256 for edit_up, 65536 for panl_width.
// save_win and the fonts apply as a whole or not at all. Paths keep their spaces, and the last
// valid line for a key wins.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsReadTest,
    ::testing::Values(
        ReadCase{"mash_exact_true", "yes_mash|true|", [](SettingsFile &s) { s.yes_mash = true; }},
        ReadCase{"mash_True_ignored", "yes_mash|True|", [](SettingsFile &) {}},
        ReadCase{"spis_True", "yes_spis|True|", [](SettingsFile &s) { s.yes_spis = true; }},
        ReadCase{"spis_number", "yes_spis|7|", [](SettingsFile &s) { s.yes_spis = true; }},
        ReadCase{"spis_false_after_true", "yes_spis|true|\nyes_spis|FALSE|", [](SettingsFile &) {}},
        ReadCase{"spis_zero", "yes_spis|true|\nyes_spis|0|", [](SettingsFile &) {}},
        ReadCase{"spis_word_ignored", "yes_spis|yes|", [](SettingsFile &) {}},
        ReadCase{"group_without_spis", "yes_group|true|", [](SettingsFile &s) { s.yes_group = true; }},
        ReadCase{"edit_up_before_mash", "edit_up|30|\nyes_mash|true|", [](SettingsFile &s) { s.yes_mash = true; }},
        ReadCase{"edit_up_after_mash", "yes_mash|true|\nedit_up|30|",
                 [](SettingsFile &s) { s.yes_mash = true; s.edit_up = 30; }},
        ReadCase{"edit_up_spaces", "yes_mash|true|\nedit_up| 2 5 |",
                 [](SettingsFile &s) { s.yes_mash = true; s.edit_up = 25; }},
        ReadCase{"edit_up_256", "yes_mash|true|\nedit_up|256|", [](SettingsFile &s) { s.yes_mash = true; }},
        ReadCase{"form_width_space", "form_width|1 024|", [](SettingsFile &s) { s.form_width = 1024; }},
        ReadCase{"form_width_abc", "form_width|abc|", [](SettingsFile &) {}},
        ReadCase{"panl_width_65536", "panl_width|65536|", [](SettingsFile &) {}},
        ReadCase{"h_form_negative", "h_form|-1|", [](SettingsFile &) {}},
        ReadCase{"h_form_alone", "h_form|65535|", [](SettingsFile &s) { s.h_form = 65535; }},
        ReadCase{"save_win", "save_win|600`1000`300`|",
                 [](SettingsFile &s) { s.save_win = true; s.h_form = 600; s.form_width = 1000; s.panl_width = 300; }},
        ReadCase{"save_win_bad_part", "save_win|600`x`300`|", [](SettingsFile &) {}},
        ReadCase{"save_win_too_big", "save_win|600`70000`300`|", [](SettingsFile &) {}},
        ReadCase{"save_win_missing_part", "save_win|600`1000`|", [](SettingsFile &) {}},
        ReadCase{"font_named_colour", "yes_font_tree|Arial`10`3`clRed|",
                 [](SettingsFile &s) { s.yes_font_tree = kArialRed; }},
        ReadCase{"font_hex_colour", "yes_font_simple|Arial`10`3`$000000FF|",
                 [](SettingsFile &s) { s.yes_font_simple = kArialRed; }},
        ReadCase{"font_bad_size", "yes_font_format|Arial`x`3`clRed|", [](SettingsFile &) {}},
        ReadCase{"font_bad_colour", "yes_font_format|Arial`10`3`clNoSuch|", [](SettingsFile &) {}},
        ReadCase{"font_missing_part", "yes_font_format|Arial`10`3|", [](SettingsFile &) {}},
        ReadCase{"key_case", "Yes_mash|true|\nPATH_DATA|x|", [](SettingsFile &) {}},
        ReadCase{"paths_unchanged", "path_data| /a b/DataA |\npath_pdf|/usr/bin/xpdf|\nname_pdf||",
                 [](SettingsFile &s) { s.path_data = QStringLiteral(" /a b/DataA "); s.path_pdf = QStringLiteral("/usr/bin/xpdf"); s.name_pdf.clear(); }},
        ReadCase{"name_lang", "name_lang|English.lang|", [](SettingsFile &s) { s.name_lang = QStringLiteral("English.lang"); }},
        ReadCase{"spell", "yes_spell|true|", [](SettingsFile &s) { s.yes_spell = true; }},
        ReadCase{"spell_false", "yes_spell|true|\nyes_spell|false|", [](SettingsFile &) {}},
        ReadCase{"later_wins", "path_data|a|\npath_data|b|", [](SettingsFile &s) { s.path_data = QStringLiteral("b"); }},
        ReadCase{"line_ends", "yes_spis|true|\ryes_mash|true|\r\r\nedit_up|5|\n\nname_pdf|Справка.pdf|",
                 [](SettingsFile &s) { s.yes_spis = true; s.yes_mash = true; s.edit_up = 5; s.name_pdf = QStringLiteral("Справка.pdf"); }}),
    [](const auto &info) { return std::string(info.param.name); });

// The sizes differ from the defaults 550, 880 and 280, so a value that was not carried over shows
// up in the comparisons.
SettingsFile everything()
{
    SettingsFile s;
    s.save_win = true;
    s.h_form = 600;
    s.form_width = 1000;
    s.panl_width = 300;
    s.yes_spis = true;
    s.yes_group = true;
    // The three colours cover both spellings in the file: 0x000000 and 0x800000 are written by
    // name, as clBlack and clNavy, and 0x00336699 has no name and is written in hexadecimal.
    s.yes_font_tree = FontSpec{QStringLiteral("Arial"), 10, 0, 0x000000};
    s.yes_font_simple = FontSpec{QStringLiteral("Liberation Serif"), 12, 15, 0x00336699};
    s.yes_font_format = FontSpec{QStringLiteral("Courier New"), 9, 2, 0x800000};
    s.yes_mash = true;
    s.edit_up = 20;
    s.path_data = QStringLiteral("/home/u/Данные");
    s.path_pdf = QStringLiteral("/usr/bin/evince");
    s.name_pdf = QStringLiteral("Описание.pdf");
    s.name_lang = QStringLiteral("English.lang");
    s.yes_spell = true;
    return s;
}

TEST(SettingsWrite, WritesEveryLineInOrderWithItsLineEnds)
{
    // The order is part of the format: yes_mash has to come before edit_up, because the reader
    // ignores a scale that it meets first. The comparison is made on UTF-8 bytes, so the doubled
    // carriage return at each line end is checked too.
    const QByteArray expected = QStringLiteral(
        "save_win|600`1000`300`|\r\r\n"
        "yes_spis|true|\r\r\n"
        "yes_group|true|\r\r\n"
        "yes_font_tree|Arial`10`0`clBlack|\r\r\n"
        "yes_font_simple|Liberation Serif`12`15`$00336699|\r\r\n"
        "yes_font_format|Courier New`9`2`clNavy|\r\r\n"
        "yes_mash|true|\r\r\n"
        "edit_up|20|\r\r\n"
        "path_data|/home/u/Данные|\r\r\n"
        "path_pdf|/usr/bin/evince|\r\r\n"
        "name_pdf|Описание.pdf|\r\r\n"
        "name_lang|English.lang|\r\r\n"
        "yes_spell|true|\r\r\n").toUtf8();
    EXPECT_EQ(joinTextFileLines(buildSettingsLines(everything(), nullptr), kSettingsLineEnd), expected);
}

// path_data is written even when it is empty, unlike the other settings. name_pdf appears because
// its default is not empty.
TEST(SettingsWrite, DefaultsWriteOnlyTheFolderAndTheDescription)
{
    EXPECT_EQ(buildSettingsLines(SettingsFile{}, nullptr),
              QStringList({QStringLiteral("path_data||"), QStringLiteral("name_pdf|Описание.pdf|")}));
}

TEST(SettingsWrite, LeavesOutWhatIsOffOrEmpty)
{
    // The sizes and the scale are set here without the switch they depend on, and must then leave
    // no trace in the file.
    SettingsFile s;
    s.yes_group = true; // without yes_spis
    s.h_form = 700;     // without save_win
    s.edit_up = 40;     // without yes_mash
    s.name_pdf.clear();
    EXPECT_EQ(buildSettingsLines(s, nullptr), QStringList{QStringLiteral("path_data||")});
}

TEST(SettingsWrite, OpenWindowFieldsWinWhenFilled)
{
    SettingsFile s = everything();
    // The fields are given in the order scale, data folder, viewer path, description. The record
    // holds other values for these, so a match below can come from the window alone.
    const SettingsWindowFields filled{QStringLiteral("35"), QStringLiteral("/data"), QStringLiteral("/bin/pdf"),
                                      QStringLiteral("Кратко.pdf")};
    const QStringList withFilled = buildSettingsLines(s, &filled);
    EXPECT_TRUE(withFilled.contains(QStringLiteral("edit_up|35|")));
    EXPECT_TRUE(withFilled.contains(QStringLiteral("path_data|/data|")));
    EXPECT_TRUE(withFilled.contains(QStringLiteral("path_pdf|/bin/pdf|")));
    EXPECT_TRUE(withFilled.contains(QStringLiteral("name_pdf|Кратко.pdf|")));

    // Empty fields fall back to the stored values, except the scale, which is taken as it stands.
    const SettingsWindowFields empty;
    const QStringList withEmpty = buildSettingsLines(s, &empty);
    EXPECT_TRUE(withEmpty.contains(QStringLiteral("edit_up||")));
    // Looking at the last five lines shows that the fallback keeps the usual order as well as the
    // values, with no line lost or doubled.
    EXPECT_EQ(withEmpty.mid(withEmpty.size() - 5),
              QStringList({QStringLiteral("path_data|/home/u/Данные|"), QStringLiteral("path_pdf|/usr/bin/evince|"),
                           QStringLiteral("name_pdf|Описание.pdf|"), QStringLiteral("name_lang|English.lang|"),
                           QStringLiteral("yes_spell|true|")}));
}

// A reader that knows no spelling key, as the earlier program's, passes its line by and reads
// the rest as before; a file where spelling is off is the same as before it existed.
TEST(SettingsWrite, SpellingAddsOneLineAtTheEnd)
{
    SettingsFile off = everything();
    off.yes_spell = false;
    const QStringList without = buildSettingsLines(off, nullptr);
    // Joining the list lets one search cover the whole output, so the key may not appear even with
    // the value false.
    EXPECT_FALSE(without.join(QString()).contains(QStringLiteral("spell")));
    EXPECT_EQ(buildSettingsLines(everything(), nullptr), without + QStringList{QStringLiteral("yes_spell|true|")});
}

TEST(SettingsWrite, WrittenFileReadsBackTheSame)
{
    const SettingsFile s = everything();
    SettingsFile read;
    // The default description equals the one in everything(), so a name_pdf line lost in writing
    // or reading would go unnoticed if the field were not emptied first.
    read.name_pdf.clear();
    readSettings(read, joinTextFileLines(buildSettingsLines(s, nullptr), kSettingsLineEnd));
    EXPECT_EQ(read, s);
}

} // namespace

namespace {

// Lines the program cannot apply (another program's keys, lines of no key, values it does not
// read) go back into the file as they were, after its own; a key it writes itself is not written
// twice, so that the value it holds is the one read next time.
TEST(SettingsWrite, KeepsTheLinesItCouldNotApply)
{
    // The lines fail for different reasons: an unknown key, no bar at all, text where a number
    // belongs, a capital letter in yes_mash, and a save_win with too few parts. Two valid lines
    // stand among them to show that reading goes on after a bad one.
    const QByteArray file = "theme|dark|\r\r\n"
                            "a line of no key\r\r\n"
                            "yes_spis|true|\r\r\n"
                            "form_width|abc|\r\r\n"
                            "yes_mash|True|\r\r\n"
                            "save_win|1`2|\r\r\n"
                            "path_data|/d|\r\r\n";
    SettingsFile s;
    readSettings(s, file);
    EXPECT_TRUE(s.yes_spis);
    EXPECT_EQ(s.kept_lines, QStringList({"theme|dark|", "a line of no key", "form_width|abc|", "yes_mash|True|",
                                         "save_win|1`2|"}));
    // The program's own lines come first and the kept ones follow in their old order. The line
    // "yes_mash|True|" stays because scaling is off, so the program writes no line under that key.
    EXPECT_EQ(buildSettingsLines(s, nullptr),
              QStringList({"yes_spis|true|", "path_data|/d|", "name_pdf|Описание.pdf|", "theme|dark|",
                           "a line of no key", "form_width|abc|", "yes_mash|True|", "save_win|1`2|"}));

    // Scaling and the window state switched on: their own lines replace the kept ones.
    s.yes_mash = true;
    s.save_win = true;
    const QStringList lines = buildSettingsLines(s, nullptr);
    EXPECT_EQ(lines.filter(QRegularExpression("^yes_mash\\|")), QStringList({"yes_mash|true|"}));
    // These are the default sizes, as neither the broken save_win line nor "form_width|abc|"
    // changed them.
    EXPECT_EQ(lines.filter(QRegularExpression("^save_win\\|")), QStringList({"save_win|550`880`280`|"}));
    EXPECT_TRUE(lines.contains("theme|dark|"));

    // Read again, the kept lines are those of that file, not added to the earlier ones.
    readSettings(s, joinTextFileLines(lines, kSettingsLineEnd));
    // The settings object is used again without being reset, so this shows that reading replaces
    // kept_lines. The form_width line survives because the width is written as part of save_win,
    // never under its own key, while the old yes_mash and save_win lines were already left out of
    // the file.
    EXPECT_EQ(s.kept_lines, QStringList({"theme|dark|", "a line of no key", "form_width|abc|"}));
}

} // namespace
