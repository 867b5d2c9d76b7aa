// Files written by other programs: each one loads, and its text is LibreOffice's, line by line,
// except where the table below says why ours differs.
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"

#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// How the two texts are made comparable. TableCells and SpaceRuns rework both sides, ListLabels
// and Lines change only LibreOffice's text, and Text never opens LibreOffice's file.
enum class Fix {
    TableCells,  // LibreOffice puts each cell on a line of its own and blank lines around tables
    SpaceRuns,   // LibreOffice turns a run of spaces into U+2006 and spaces
    ListLabels,  // LibreOffice draws list labels from the list definition, indented by four spaces
    Lines,       // single lines differ: LibreOffice's line -> ours
    Text,        // LibreOffice's text is no guide: ours in full
};

// One file whose text differs for a known reason. The pairs in lines are used with Fix::Lines only
// and text with Fix::Text only, so the other rows stop after the reason.
struct Override {
    const char *file;
    Fix fix;
    const char *reason;
    std::vector<std::pair<const char *, const char *>> lines = {};
    const char *text = nullptr;
};

// The table is built on the first call and lives until the program ends, so the pointers
// overrideFor hands out stay valid.
const std::vector<Override> &overrides()
{
    static const std::vector<Override> table{
        {"cocoa-pages-table", Fix::TableCells, "a table row is one line here, its cells separated by tabs"},
        {"libreoffice-6.0-tables", Fix::TableCells, "a table row is one line here, its cells separated by tabs"},
        {"word-nested-table", Fix::TableCells, "a table row is one line here, its cells separated by tabs"},
        {"unknown-cyrillic-nested-table", Fix::TableCells, "a table row is one line here, its cells separated by tabs"},
        {"cocoa-textedit-styles", Fix::SpaceRuns, "the file holds plain spaces, and so does our text"},
        {"richedit-cyrillic-01", Fix::SpaceRuns, "the file holds plain spaces, and so does our text"},
        {"richedit-style-cyrillic-raw8bit", Fix::ListLabels, "the label is the \\pntext the writer put in the text"},
        {"richedit-list-pntext", Fix::Lines,
         "the label is the \\pntext the writer put in the text; the bullet is byte B7 of the Symbol "
         "font, kept as the Latin-1 character of that code (no converter knows the Symbol font)",
         {{"    • Bullet", "·\tBullet"}, {"    • Bullet 2", "·\tBullet 2"},
          {"    1. List 1", "1.\tList 1"}, {"    2. List 2", "2.\tList 2"}}},
        {"fragment-no-header-listtext", Fix::Lines,
         "the \\listtext label belongs to the text; LibreOffice drops it, as the list is not defined",
         {{"Trade and other receivables", "10.\tTrade and other receivables"}}},
        {"txtextcontrol-char-styles", Fix::Lines,
         "Symbol-font letters keep their codes (LibreOffice maps them into the private use area), and "
         "\\upr shows its Unicode branch only (LibreOffice prints both)",
         {{"with some symbols: \"\uF061\uF062\uF063\"", "with some symbols: \"abc\""},
          {"same but different: \"[G][Γ]\"", "same but different: \"[Γ]\""}}},
        {"malformed-unpaired-surrogates-cocoa", Fix::Lines,
         "a lone surrogate is U+FFFD here; LibreOffice prints \"?\" and loses the space after it",
         {{"Unpaired hi ?here Unpaired lo ? here Mismatched pair ??here",
           "Unpaired hi \uFFFD here Unpaired lo \uFFFD here Mismatched pair \uFFFD\uFFFD here"}}},
        {"malformed-text-inside-fonttbl", Fix::Text,
         "the font table is not closed before the body: LibreOffice loses the body and prints the "
         "later font definition; the body is kept here and the definition read as a font",
         {}, "5% Auf Patronen\n"},
        {"word-bin-payload-with-brace", Fix::Text,
         "LibreOffice cannot load it (a \\bin payload holds a brace); the body is three tabs", {}, ""},
    };
    return table;
}

// Files whose damage the reader must report.
const QStringList kDamaged{QStringLiteral("malformed-text-inside-fonttbl"),
                           QStringLiteral("word-bin-payload-with-brace")};

// Matches the whole base name, without ".rtf". Null means that the file is compared with
// LibreOffice's text as it stands.
const Override *overrideFor(const QString &name)
{
    for (const Override &o : overrides()) {
        if (name == QLatin1String(o.file))
            return &o;
    }
    return nullptr;
}

// Drops white space at the end of each line and blank lines at the end of the text, but keeps
// leading spaces and inner blank lines: "a \n\nb\t\n \n" becomes "a", "", "b".
QStringList trimmedLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    // This has to follow the trimming above, which turns a last line made only of spaces into an
    // empty one.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The list is taken by value, so the removal works on a copy and the caller's lines stay as they
// were.
QStringList nonBlank(QStringList lines)
{
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    return lines;
}

// Turns each run of plain spaces and U+2006 into one space. Tabs and line ends are not in the set,
// so the lines stay the same lines.
QString collapseSpaces(QString text)
{
    static const QRegularExpression run(QStringLiteral("[ \u2006]+"));
    return text.replace(run, QStringLiteral(" "));
}

// A file that cannot be opened reads as empty text, so a missing expected text shows up in the
// comparison of the lines, not here.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList corpusFiles()
{
    return QDir(testenv::corpusPath(QStringLiteral("rtf/files"))).entryList({QStringLiteral("*.rtf")}, QDir::Files);
}

std::string join(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The suite below takes its parameters from the directory, so a partly copied corpus would only
// mean fewer tests. The fixed count guards against that and has to change whenever a file is added
// or removed. The loop catches a misspelt override, which overrideFor would otherwise never match.
TEST(RtfCorpusTest, EveryFileIsThere)
{
    ASSERT_FALSE(corpusFiles().isEmpty()) << testenv::corpusMissing();
    EXPECT_EQ(corpusFiles().size(), 34);
    for (const Override &o : overrides())
        EXPECT_TRUE(corpusFiles().contains(QLatin1String(o.file) + QLatin1String(".rtf"))) << o.file;
}

class RtfCorpusFileTest : public ::testing::TestWithParam<std::string> {};

// Reads one file along both paths, which must agree on whether it is damaged, and then compares
// the plain text with LibreOffice's after applying the override, if there is one.
TEST_P(RtfCorpusFileTest, ReadsTheTextOtherProgramsShow)
{
    const QString name = QString::fromStdString(GetParam());
    QFile file(testenv::corpusPath(QStringLiteral("rtf/files/%1.rtf").arg(name)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const RtfPlainTextResult plain = rtfToPlainText(bytes);
    const RtfReadResult read = readRtf(bytes);
    // Works in both directions: a file in kDamaged must be reported, and any other must not be.
    // The next check holds readRtf to the same verdict.
    EXPECT_EQ(plain.status.damaged, kDamaged.contains(name)) << plain.status.problem.english().toStdString();
    EXPECT_EQ(read.status.damaged, plain.status.damaged);

    QStringList ours = trimmedLines(plain.text);
    const Override *o = overrideFor(name);
    // Handled before LibreOffice's text is opened, because that text plays no part here. For
    // word-bin-payload-with-brace the body of three tabs trims down to no lines, which equals the
    // empty text in the table.
    if (o && o->fix == Fix::Text) {
        EXPECT_EQ(join(ours), join(trimmedLines(QString::fromUtf8(o->text)))) << o->reason;
        return;
    }
    QString expectedText = readFile(testenv::corpusPath(QStringLiteral("rtf/expected-libreoffice/%1.txt").arg(name)));
    // A byte order mark left in front would make the first line differ although it looks the same.
    if (expectedText.startsWith(QChar(0xFEFF)))
        expectedText.remove(0, 1);
    QStringList expected = trimmedLines(expectedText);
    if (!o) {
        EXPECT_EQ(join(ours), join(expected));
        return;
    }
    switch (o->fix) {
    case Fix::TableCells:
        // Our row "a\tb" is split into the lines "a" and "b", as LibreOffice has them. Blank lines
        // then go from both sides, since empty cells and the blank lines around tables do not pair
        // up.
        ours = nonBlank(trimmedLines(QString(plain.text).replace(QLatin1Char('\t'), QLatin1Char('\n'))));
        expected = nonBlank(expected);
        break;
    case Fix::SpaceRuns:
        // Starts again from the untrimmed texts and trims after collapsing, so both sides go
        // through the same steps.
        ours = trimmedLines(collapseSpaces(plain.text));
        expected = trimmedLines(collapseSpaces(expectedText));
        break;
    case Fix::ListLabels: {
        // Matches four spaces at the start of a line, a label without spaces and one space. "
        // 1. Item" becomes "1.\tItem", the form that \pntext gives; lines without such a start are
        // left alone.
        static const QRegularExpression label(QStringLiteral("^    (\\S+) "));
        for (QString &line : expected)
            line.replace(label, QStringLiteral("\\1\t"));
        break;
    }
    case Fix::Lines:
        for (const auto &[theirs, mine] : o->lines) {
            // Looks for a whole line equal to theirs and takes the first one. If it is gone, the
            // check fails and names the line, so an outdated row of the table cannot go unnoticed,
            // and the remaining pairs are still applied.
            const qsizetype at = expected.indexOf(QString::fromUtf8(theirs));
            EXPECT_GE(at, 0) << "LibreOffice's text no longer has: " << theirs;
            if (at >= 0)
                expected[at] = QString::fromUtf8(mine);
        }
        break;
    // Not reached, as the test has already returned for this value; the label keeps every Fix
    // listed in the switch.
    case Fix::Text:
        break;
    }
    EXPECT_EQ(join(ours), join(expected)) << o->reason;
}

INSTANTIATE_TEST_SUITE_P(Files, RtfCorpusFileTest,
                         ::testing::ValuesIn([] {
                             // Cuts the four characters of ".rtf" off each file name, leaving the
                             // base name that overrides() and kDamaged use.
                             std::vector<std::string> names;
                             for (const QString &f : corpusFiles())
                                 names.push_back(f.chopped(4).toStdString());
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "libreoffice-6.0-tables" becomes
                             // "libreoffice_6_0_tables". Two file names that differ only in
                             // punctuation would collide. The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string n = info.param;
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return n;
                         });

// The formatting of real files reaches the runs.
struct FormatSpot {
    const char *file;
    const char *text;  // the run that starts with this text
    RtfCharFormat format;
    RtfDocument::Alignment alignment;
};

// Builds the whole expected format, since the test compares every field at once. Without a color
// argument the run is expected to have a default-constructed RtfColor.
RtfCharFormat calibri(double size, bool b, bool i, bool u, RtfColor color = {})
{
    RtfCharFormat f;
    f.face = QStringLiteral("Calibri");
    f.pointSize = size;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.color = color;
    return f;
}

void PrintTo(const FormatSpot &s, std::ostream *os) { *os << s.file << ": " << s.text; }

class RtfCorpusFormatTest : public ::testing::TestWithParam<FormatSpot> {};

// Checks the first run in document order that starts with the given text and looks no further, so
// that text has to be long enough to single out the run that is meant.
TEST_P(RtfCorpusFormatTest, ReadsTheFormatOfTheRun)
{
    const FormatSpot &spot = GetParam();
    QFile file(testenv::corpusPath(QStringLiteral("rtf/files/%1.rtf").arg(QLatin1String(spot.file))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const RtfDocument document = readRtf(file.readAll()).document;
    for (const RtfDocument::Paragraph &p : document.paragraphs) {
        for (const RtfDocument::Run &r : p.runs) {
            if (!r.text.startsWith(QString::fromUtf8(spot.text)))
                continue;
            EXPECT_EQ(r.format, spot.format) << r.format.face.toStdString() << ' ' << r.format.pointSize << ' '
                                             << r.format.bold << r.format.italic << r.format.underline << ' '
                                             << r.format.color.name().toStdString();
            EXPECT_EQ(p.alignment, spot.alignment);
            return;
        }
    }
    // Reached only when no run matched; without it, a run that was lost or split differently would
    // let the test pass.
    ADD_FAILURE() << "no run starts with " << spot.text;
}

using A = RtfDocument::Alignment;

// Sizes are in points. The space at the end of "paragraph " keeps a run that begins with a longer
// word, such as "paragraphs", from matching.
INSTANTIATE_TEST_SUITE_P(Files, RtfCorpusFormatTest, ::testing::Values(
    FormatSpot{"wordpad-msftedit-formatting", "is", calibri(22, false, false, false), A::Left},
    FormatSpot{"wordpad-msftedit-formatting", "simple", calibri(11, true, false, false), A::Left},
    FormatSpot{"wordpad-msftedit-formatting", "five", calibri(11, true, false, true), A::Left},
    FormatSpot{"wordpad-msftedit-formatting", "paragraph ", calibri(11, true, true, true), A::Left},
    FormatSpot{"wordpad-msftedit-formatting", "second", calibri(11, false, false, false, RtfColor(0, 77, 187)), A::Center},
    FormatSpot{"wordpad-msftedit-formatting", "This is the fourth", calibri(11, false, false, false), A::Right},
    FormatSpot{"richedit-cyrillic-03-colors-sizes", "Rich Text", calibri(11, true, false, false, RtfColor(255, 0, 0)),
               A::Left},
    FormatSpot{"richedit-cyrillic-03-colors-sizes", "control", calibri(12, false, false, false), A::Left}));

} // namespace
