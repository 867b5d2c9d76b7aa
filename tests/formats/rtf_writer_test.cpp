/*
 * Checks the RTF writer in two ways: its output is read back with the program's own reader, and
 * the same output is given to LibreOffice, whose export is compared with what our reader finds.
 * Small builders assemble documents from runs and paragraphs. The named cases feed both the round
 * trip and the office text test, and tableDocument likewise serves a round trip and an office
 * test. The office tests skip when soffice is not found, and work inside a temporary directory
 * that goes away with the test. Two of them also need notes from the test corpus.
 */
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include "common/test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using A = RtfDocument::Alignment;

// The letters B, I, U and S in flags switch on the four styles, wherever they stand in the string:
// "BIUS" sets them all, the default "" none. Another letter, or a lower-case one, is passed over
// silently, so a mistyped flag weakens a case without failing it.
RtfCharFormat format(const char *face, double size = 12, const char *flags = "", RtfColor color = {})
{
    RtfCharFormat f;
    f.face = QString::fromUtf8(face);
    f.pointSize = size;
    const std::string_view s(flags);
    f.bold = s.find('B') != s.npos;
    f.italic = s.find('I') != s.npos;
    f.underline = s.find('U') != s.npos;
    f.strikeOut = s.find('S') != s.npos;
    f.color = color;
    return f;
}

// The default is Arial at 12 points, so a case spells out a format just where it should differ
// from its neighbours.
RtfDocument::Run run(const char *text, RtfCharFormat f = format("Arial"))
{
    return {QString::fromUtf8(text), f};
}

RtfDocument::Paragraph paragraph(QList<RtfDocument::Run> runs, A alignment = A::Left)
{
    return {runs, alignment};
}

// Changes its own copy and returns it, which lets the call be nested inside the initialiser lists
// of the cases. The helpers vertical and highlighted work the same way on a format.
RtfDocument::Paragraph laidOut(RtfDocument::Paragraph p, RtfParagraphLayout layout)
{
    p.layout = layout;
    return p;
}

RtfCharFormat vertical(RtfCharFormat f, RtfCharFormat::Vertical v)
{
    f.vertical = v;
    return f;
}

RtfCharFormat highlighted(RtfCharFormat f, RtfColor background)
{
    f.background = background;
    return f;
}

// The name becomes the last part of the test's name, so it must be unique among the cases and hold
// nothing but ASCII letters, digits and underscores, as GoogleTest requires.
struct RoundTripCase {
    const char *name;
    RtfDocument document;
};

// GoogleTest picks this up by its name when it prints a parameter; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.name; }

// A case added here runs in the round trip and also becomes part of the one long document that
// LibreOffice converts. That document takes over paragraphs without table rows, so tables are kept
// out of this list and have tests of their own.
const std::vector<RoundTripCase> &roundTripCases()
{
    // Some cases aim at the delimiter after an RTF control word. In
    // DigitsAndSpacesAfterFormatChanges the plain "2" follows the end of bold: without a
    // delimiter, "\b0" and "2" would run together as "\b02". The run " 3" starts with a space that
    // a reader would swallow as the delimiter unless the writer adds one of its own. Size 10.5 is
    // there because RTF counts font sizes in half points, so it has to come out as 21. The numbers
    // in ParagraphLayout are positional and depend on the order in which RtfParagraphLayout takes
    // them.
    static const std::vector<RoundTripCase> cases{
        {"Cyrillic", {{paragraph({run("Съешь же ещё этих мягких французских булок, да выпей чаю. №5 «ёлка»")})}}},
        {"Greek", {{paragraph({run("Καλημέρα κόσμε, ΑΒΓΔ")})}}},
        {"Cjk", {{paragraph({run("中文 日本語のテキスト 한국어")})}}},
        {"Emoji", {{paragraph({run("😀 👍🏽 💩 🇺🇦")})}}},
        {"OutsideCp1251", {{paragraph({run("ŝ € ‰ ¶ ÿ")})}}},
        {"StyleBits",
         {{paragraph({run("plain "), run("bold ", format("Arial", 12, "B")), run("italic ", format("Arial", 12, "I")),
                      run("underline ", format("Arial", 12, "U")), run("strike ", format("Arial", 12, "S")),
                      run("all", format("Arial", 12, "BIUS")), run(" plain again")})}}},
        {"Sizes",
         {{paragraph({run("8", format("Arial", 8)), run("10.5", format("Arial", 10.5)), run("12"),
                      run("72", format("Arial", 72)), run("1000", format("Arial", 1000))})}}},
        {"Colours",
         {{paragraph({run("red", format("Arial", 12, "", RtfColor(255, 0, 0))), run("auto"),
                      run("custom", format("Arial", 12, "", RtfColor(0x12, 0x34, 0x56))),
                      run("black", format("Arial", 12, "", RtfColor(0, 0, 0))),
                      run("red again", format("Arial", 12, "B", RtfColor(255, 0, 0)))})}}},
        {"Faces",
         {{paragraph({run("Arial "), run("Times ", format("Times New Roman")), run("Courier ", format("Courier New")),
                      run("Cyrillic face ", format("Таймс Нью Роман")), run("no face", format(""))})}}},
        {"EmptyParagraphs",
         {{paragraph({run("a")}), paragraph({}), paragraph({}), paragraph({run("b")}), paragraph({})}}},
        {"OnlyAnEmptyParagraph", {{paragraph({})}}},
        {"NoParagraphs", {}},
        {"BracesAndBackslashes", {{paragraph({run("{\\rtf1 \\par} \\'e0 \\u1055? {{}} \\\\")})}}},
        {"DigitsAndSpacesAfterFormatChanges",
         {{paragraph({run("1", format("Arial", 12, "B")), run("2"), run(" 3", format("Arial", 14)),
                      run("  four", format("Times New Roman"))})}}},
        {"TabsAndLineBreaks", {{paragraph({run("a\tb\u2028c\t"), run("\u2028d", format("Arial", 12, "I"))})}}},
        {"Alignment",
         {{paragraph({run("left")}), paragraph({run("center")}, A::Center), paragraph({run("right")}, A::Right),
           paragraph({run("justify")}, A::Justify), paragraph({}, A::Center)}}},
        {"ParagraphLayout",
         {{laidOut(paragraph({run("indented")}), {720, 360, -360, 120, 240, 276, true,
                                                  {{566, RtfTab::Kind::Left}, {2000, RtfTab::Kind::Center},
                                                   {3000, RtfTab::Kind::Right}, {4000, RtfTab::Kind::Decimal}}, 2, 1}),
           laidOut(paragraph({run("exactly")}, A::Right), {0, 0, 0, 0, 0, -300, false, {}, 0, 0}),
           paragraph({run("plain")})}}},
        {"SuperSubAndHighlight",
         {{paragraph({run("x"), run("2", vertical(format("Arial"), RtfCharFormat::Vertical::Super)),
                      run("i", vertical(format("Arial"), RtfCharFormat::Vertical::Sub)),
                      run("marked", highlighted(format("Arial", 12, "", RtfColor(255, 0, 0)), RtfColor(255, 255, 0))),
                      run("red on red", highlighted(format("Arial", 12, "", RtfColor(255, 0, 0)), RtfColor(255, 0, 0))),
                      run(" end")})}}},
        {"FormatCarriesOverParagraphs",
         {{paragraph({run("bold", format("Arial", 20, "B", RtfColor(0, 0, 255)))}),
           paragraph({run("still bold", format("Arial", 20, "B", RtfColor(0, 0, 255))), run("plain")})}}},
    };
    return cases;
}

class RtfRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTripTest, ReadsBackWhatItWrote)
{
    const RtfDocument &document = GetParam().document;
    const QByteArray rtf = writeRtf(document);
    // The cast matters where char is signed: a byte such as 0xE0 would be negative there and pass
    // the comparison. Pure ASCII output means that non-ASCII text has to be written as escapes.
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl")) << rtf.left(60).toStdString();
    EXPECT_TRUE(rtf.contains("{\\colortbl"));
    // One paragraph end is expected for each paragraph, the empty ones included: five for
    // EmptyParagraphs, none for NoParagraphs. Searching with the line end keeps "\pard" out of the
    // count, and also the literal "\par}" in the text of BracesAndBackslashes.
    EXPECT_EQ(rtf.count("\\par\r\n"), document.paragraphs.size());

    const RtfReadResult read = readRtf(rtf);
    EXPECT_FALSE(read.status.damaged) << read.status.problem.english().toStdString();
    // Compares the whole document, so the writer may not merge, split or drop anything that the
    // reader would then report differently.
    EXPECT_EQ(read.document, document) << rtf.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTripTest, ::testing::ValuesIn(roundTripCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// With ends false the cell goes on in the next paragraph. The paragraph that closes the last cell
// of a row carries that row's index into RtfDocument::rows; elsewhere row stays -1.
RtfDocument::Paragraph cell(RtfDocument::Paragraph p, bool ends = true, int row = -1)
{
    p.inTable = true;
    p.endsCell = ends;
    p.row = row;
    return p;
}

// Two rows, the first of two cells (one of two paragraphs), the second of three, one of them
// empty; text before and after.
RtfDocument tableDocument()
{
    RtfDocument d;
    // In the first row "b1" leaves its cell open, and "b2" closes both the cell and row 0. The
    // paragraph "e\tf" closes row 1. That makes five paragraphs with endsCell and two with a row
    // index, the numbers the office test counts later.
    d.paragraphs = {paragraph({run("before")}),
                    cell(paragraph({run("a", format("Arial", 12, "B"))}, A::Center)),
                    cell(paragraph({run("b1")}), false), cell(paragraph({run("b2", format("Times New Roman", 14, "I"))}), true, 0),
                    cell(paragraph({run("c")})), cell(paragraph({})), cell(paragraph({run("e\tf")}, A::Right), true, 1),
                    paragraph({run("after")})};
    // The inner list has one entry for each cell of its row, two and then three, and must be kept
    // in step with the endsCell marks above.
    d.rows = {RtfTableRow{100, 108, {{2100, 15}, {6100, 15}}},
              RtfTableRow{100, 108, {{2100, 15}, {4100, 15}, {6100, 15}}}};
    return d;
}

TEST(RtfWriterTest, TablesReadBackAsTheyWereWritten)
{
    const RtfDocument document = tableDocument();
    const QByteArray rtf = writeRtf(document);
    // The control word that opens a row, "\trowd", does not contain "\row", so this counts row
    // ends alone.
    EXPECT_EQ(rtf.count("\\row"), 2);
    const RtfReadResult read = readRtf(rtf);
    EXPECT_FALSE(read.status.damaged);
    EXPECT_EQ(read.document, document) << rtf.toStdString();
    EXPECT_EQ(read.document.plainText(), rtfToPlainText(rtf).text);
    // A tab parts two cells, and a line feed ends a paragraph inside a cell as well as a row. The
    // empty middle cell shows as two tabs in a row, while the tab in "e\tf" is text and looks just
    // like a cell border.
    EXPECT_EQ(rtfToPlainText(rtf).text.toStdString(), "before\na\tb1\nb2\nc\t\te\tf\nafter\n");
}

TEST(RtfWriterTest, WritesUnicodeWithCp1251Fallback)
{
    const QByteArray rtf = writeRtf({{paragraph({run("Пё€ŝ😀")})}});
    EXPECT_TRUE(rtf.contains("\\u1055\\'cf\\u1105\\'b8\\u8364\\'88\\u349?\\u-10179?\\u-8704?"))
        << rtf.toStdString();
}

// Another office suite opens what we write with the same text.
TEST(RtfWriterTest, LibreOfficeReadsTheSameText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed (Debian libreoffice-writer-nogui)";

    RtfDocument all;
    for (const RoundTripCase &c : roundTripCases())
        all.paragraphs += c.document.paragraphs;
    const QByteArray rtf = writeRtf(all);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("note.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    // Closing flushes the buffered bytes; the converter opens the file by its name and might
    // otherwise find it incomplete.
    file.close();

    QProcess office;
    // A profile of its own keeps this run apart from an office instance that the user has open,
    // which would otherwise be handed the request.
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(),
                           file.fileName()});
    // The limit is three minutes, since a first start also has to set up the new profile.
    ASSERT_TRUE(office.waitForFinished(180000)) << "soffice did not finish";
    QFile converted(dir.filePath(QStringLiteral("note.txt")));
    // The exit code is not looked at; a conversion that failed shows up here as an output file
    // that cannot be opened.
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << office.readAllStandardError().toStdString();
    QString theirs = QString::fromUtf8(converted.readAll());
    // A leading byte order mark belongs to the encoding and not to the note, so it is taken off
    // before comparing.
    if (theirs.startsWith(QChar(0xFEFF)))
        theirs.remove(0, 1);

    // Its text export writes a run of spaces as U+2006 and spaces; the spaces are ours all the same.
    auto lines = [](QString text) {
        static const QRegularExpression spaces(QStringLiteral("[ \u2006]+"));
        // The text was passed by value, so replacing inside it leaves the caller's string alone.
        // With the loops below, "a  \nb \n\n" becomes "a\nb": runs of spaces shrink to one, line
        // ends are trimmed and empty lines at the end go.
        QStringList l = text.replace(spaces, QStringLiteral(" ")).split(QLatin1Char('\n'));
        for (QString &line : l) {
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        }
        while (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l.join(QLatin1Char('\n')).toStdString();
    };
    EXPECT_EQ(lines(theirs), lines(rtfToPlainText(rtf).text));
}

// Converts RTF files with the office suite; the path of each converted file, empty when it failed.
QStringList convertWithOffice(const QString &soffice, const QTemporaryDir &dir, const QStringList &files, const QString &to)
{
    QProcess office;
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"),
                          dir.filePath(QStringLiteral("out"))};
    office.start(soffice, arguments + files);
    // Five minutes for the whole batch, as the files go through a single start of the program. On
    // a timeout the list is empty, which the callers catch by comparing its size with that of
    // their input.
    if (!office.waitForFinished(300000))
        return {};
    QStringList converted;
    for (const QString &file : files) {
        // The converter names its output after the input's base name and the part of the filter
        // before the first colon: "ours-made.rtf" with "html" gives "ours-made.html". The results
        // share one directory, so the base names in a batch must differ.
        const QString name = QFileInfo(file).completeBaseName() + QLatin1Char('.') + to.section(QLatin1Char(':'), 0, 0);
        // The path is worked out and not looked up on disk. A missing file is noticed when the
        // callers try to open it and count -1.
        converted << dir.filePath(QStringLiteral("out/") + name);
    }
    return converted;
}

// The office suite finds in what we write the pictures and links of the note we read.
TEST(RtfWriterTest, LibreOfficeFindsThePicturesAndLinks)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed (Debian libreoffice-writer-nogui)";
    const QDir corpus(testenv::corpusPath(QStringLiteral("rtf/files")));
    const QStringList names{QStringLiteral("word-pict-fields"), QStringLiteral("wordpad-msftedit-pict"),
                            QStringLiteral("wordpad-msftedit-hyperlink"), QStringLiteral("cocoa-textedit-hyperlink"),
                            QStringLiteral("aspose-hyperlinks"), QStringLiteral("handmade-pict-bin")};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    for (const QString &name : names) {
        QFile in(corpus.filePath(name + QStringLiteral(".rtf")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << testenv::corpusMissing();
        const QByteArray original = in.readAll();
        QFile ours(dir.filePath(QStringLiteral("ours-") + name + QStringLiteral(".rtf")));
        ASSERT_TRUE(ours.open(QIODevice::WriteOnly));
        ours.write(writeRtf(readRtf(original).document));
        // The original goes in first and our rewritten copy right after it, so even indexes are
        // originals and odd ones ours. The loop over the results relies on this order. The stream
        // for our copy closes at the end of each pass, before the converter starts.
        files << corpus.filePath(name + QStringLiteral(".rtf")) << ours.fileName();
    }
    const QStringList html = convertWithOffice(soffice, dir, files, QStringLiteral("html"));
    ASSERT_EQ(html.size(), files.size());
    auto counts = [](const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::pair<qsizetype, qsizetype>(-1, -1);
        const QByteArray page = f.readAll();
        return std::pair<qsizetype, qsizetype>(page.count("<img"), page.count("href="));
    };
    qsizetype pictures = 0;
    qsizetype links = 0;
    for (qsizetype i = 0; i < html.size(); i += 2) {
        const auto theirs = counts(html.at(i));
        // Without this stop, two files that both failed to open would give equal pairs of -1 and
        // pass the comparison.
        ASSERT_GE(theirs.first, 0) << html.at(i).toStdString();
        pictures += theirs.first;
        links += theirs.second;
        // Two results belong to one name, hence the halved index: i = 4 compares results 4 and 5
        // and reports names.at(2).
        EXPECT_EQ(counts(html.at(i + 1)), theirs) << names.at(i / 2).toStdString();
    }
    EXPECT_GE(pictures, 5);  // the notes hold them: the office suite must have found them
    EXPECT_GE(links, 6);
}

// Rows and cells as the office suite reads a file: those of its HTML export.
std::pair<qsizetype, qsizetype> tableCounts(const QString &html)
{
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, -1};
    // Lower case makes the count independent of how the export spells its tags. The closing
    // bracket is left out of the search so that tags with attributes count too.
    const QByteArray page = f.readAll().toLower();
    return {page.count("<tr"), page.count("<td")};
}

TEST(RtfWriterTest, LibreOfficeFindsTheRowsAndCells)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed (Debian libreoffice-writer-nogui)";
    QFile in(QDir(testenv::corpusPath(QStringLiteral("rtf/files"))).filePath(QStringLiteral("cocoa-pages-table.rtf")));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << testenv::corpusMissing();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::pair<QString, QByteArray> notes[] = {{QStringLiteral("corpus"), writeRtf(readRtf(in.readAll()).document)},
                                                    {QStringLiteral("made"), writeRtf(tableDocument())}};
    QStringList files;
    for (const auto &[name, rtf] : notes) {
        QFile ours(dir.filePath(name + QStringLiteral(".rtf")));
        ASSERT_TRUE(ours.open(QIODevice::WriteOnly));
        ours.write(rtf);
        files << ours.fileName();
    }
    const QStringList html = convertWithOffice(soffice, dir, files, QStringLiteral("html"));
    ASSERT_EQ(html.size(), files.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        // The expected numbers come from reading our own output again, so the corpus note needs no
        // fixed figures here. For the made note they are 2 rows and 5 cells.
        const RtfDocument ours = readRtf(notes[i].second).document;
        const auto rows = std::count_if(ours.paragraphs.begin(), ours.paragraphs.end(), [](const auto &p) { return p.row >= 0; });
        const auto cells = std::count_if(ours.paragraphs.begin(), ours.paragraphs.end(), [](const auto &p) { return p.endsCell; });
        // A note whose table was lost on the way would otherwise match an export without tables,
        // zero against zero.
        EXPECT_GT(rows, 0);
        const std::pair<qsizetype, qsizetype> expected(rows, cells);
        EXPECT_EQ(tableCounts(html.at(i)), expected) << notes[i].first.toStdString();
    }
}

} // namespace
