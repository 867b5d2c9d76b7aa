/*
 * Checks what the RTF reader makes of characters, destinations and formatting. Text cases run
 * through textOf, which reads each input by both readRtf and rtfToPlainText and fails when the two
 * differ, so a change to one path must be matched in the other. Long generated inputs put piece
 * boundaries at awkward places, and the callback form of rtfToPlainText must deliver the same text
 * in pieces. Formatting cases use readRtf alone and compare a short description of each run.
 */
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"

#include <gtest/gtest.h>

namespace {

// Keeps the NUL bytes of a literal.
template <std::size_t N>
QByteArray raw(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// Wraps a body in a minimal header. The blank after \ansi ends that word, so a body may begin with
// a plain letter. No code page or font is named, and \'e9 in such a body reads as é.
QByteArray rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi " + body + '}';
}

// The text as both paths read it; they must agree.
QString textOf(const QByteArray &input)
{
    const RtfReadResult read = readRtf(input);
    const QString fromDocument = read.document.plainText();
    const QString plain = rtfToPlainText(input).text;
    // Not fatal: gtest's ASSERT macros need a function returning void, and this one has a value to
    // hand back.
    EXPECT_EQ(plain.toStdString(), fromDocument.toStdString());
    return plain;
}

struct TextCase {
    const char *name;
    QByteArray input;
    const char *text;  // UTF-8
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class RtfTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ReadsTheText)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(textOf(c.input).toStdString(), c.text);
    EXPECT_FALSE(rtfToPlainText(c.input).status.damaged) << rtfToPlainText(c.input).status.problem.english().toStdString();
}

// Builds a file whose \ansicpg is 1252 while the font names its own charset, so that where the two
// differ, a reader ignoring the font gives other letters: with \fcharset238, \'e8 must be č, but
// code page 1252 would make it è. The definition goes right after \fnil and so must start with a
// backslash.
QByteArray withFont(const char *fontDefinition, const char *body)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil") + fontDefinition + " X;}}\\f0 " + body + '}';
}

// The font's charset decides the code page of \'hh, whatever \ansicpg says.
INSTANTIATE_TEST_SUITE_P(Charsets, RtfTextTest, ::testing::Values(
    TextCase{"RichEditRussian",
             raw("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\r\n"
                 "\\viewkind4\\uc1\\pard\\lang1049\\f0\\fs20 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par\r\n}\0"),
             "Привет\n"},
    TextCase{"Cp1250", withFont("\\fcharset238", "\\'e8\\'9a"), "čš\n"},
    TextCase{"Cp1252", withFont("\\fcharset0", "\\'e9\\'80"), "é€\n"},
    TextCase{"Cp1253", withFont("\\fcharset161", "\\'e1\\'e2"), "αβ\n"},
    TextCase{"Cp1254", withFont("\\fcharset162", "\\'fd\\'f0"), "ığ\n"},
    TextCase{"Cp1255", withFont("\\fcharset177", "\\'e0\\'e1"), "אב\n"},
    TextCase{"Cp1256", withFont("\\fcharset178", "\\'c7\\'e1"), "ال\n"},
    TextCase{"Cp1257", withFont("\\fcharset186", "\\'e8\\'f0"), "čš\n"},
    TextCase{"Cp1258", withFont("\\fcharset163", "\\'d0\\'f0"), "Đđ\n"},
    TextCase{"Cp874", withFont("\\fcharset222", "\\'a1\\'a2"), "กข\n"},
    TextCase{"ShiftJis", withFont("\\fcharset128", "\\'82\\'a0\\'82\\'a2"), "あい\n"},
    TextCase{"Gbk", withFont("\\fcharset134", "\\'c4\\'e3\\'ba\\'c3"), "你好\n"},
    TextCase{"Korean", withFont("\\fcharset129", "\\'c7\\'d1"), "한\n"},
    TextCase{"Big5", withFont("\\fcharset136", "\\'a4\\'a4"), "中\n"},
    TextCase{"CodePageOfFont", withFont("\\cpg1251\\fcharset0", "\\'c0"), "А\n"},
    TextCase{"NoCharsetTakesAnsiCpg",
             "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times;}}\\f0\\'c0\\'ff}", "Ая\n"},
    TextCase{"DefaultCharsetTakesAnsiCpg",
             "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Times;}}\\f0\\'c0}", "А\n"},
    TextCase{"UnknownCodePageIs1252", "{\\rtf1\\ansi\\ansicpg0 \\'e9}", "é\n"},
    TextCase{"Raw8BitBytes", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}", "При\n"},
    TextCase{"EscapesAmongWhatLooksLikeThem",
             "{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'E0\\'e0\\'eg\\'e0\\'e0\\'e0\\'g0\\'e0\\'e0\\'e0\\\\'e0\\'e0\\'e0\\'e0\\'e0 "
             "\\'e0\\'e0\\'e0\\\\'e0 \\'e0\\'e0\\'e0\\'e0}",
             "аааegаааg0ааа\\'e0аааа ааа\\'e0 аааа\n"},
    TextCase{"RawDoubleBytes", withFont("\\fcharset128", "\x82\xa0"), "あ\n"},
    TextCase{"SwitchingFonts",
             "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset161 B;}}\\f0\\'e0\\f1\\'e1\\f0\\'e0}",
             "аαа\n"}));

INSTANTIATE_TEST_SUITE_P(Unicode, RtfTextTest, ::testing::Values(
    TextCase{"SkipsOneFallback", rtf("\\uc1\\u1055?\\u1088\\'f0"), "Пр\n"},
    TextCase{"NegativeSurrogatePair", rtf("\\uc1\\u-10179?\\u-9047?!"), "💩!\n"},
    TextCase{"Uc0HasNoFallback", rtf("\\uc0\\u8804 x"), "≤x\n"},
    TextCase{"Uc2SkipsTwoBytes", rtf("\\uc2\\u27979\\'b2\\'e2\\u35797\\'ca\\'d4"), "测试\n"},
    TextCase{"FallbackCountsControlWords", rtf("\\uc2\\u1055\\'3f\\tab x"), "Пx\n"},
    TextCase{"GroupEndStopsTheSkip", rtf("{\\uc3\\u1055}ab"), "Пab\n"},
    TextCase{"UcIsScopedByGroups", rtf("{\\uc0\\u1055}\\u1056?"), "ПР\n"},
    TextCase{"LoneSurrogates", rtf("\\uc0\\u-10240 a\\u-9216 b"), "\xEF\xBF\xBD" "a\xEF\xBF\xBD" "b\n"},
    TextCase{"PositiveAbove32767", rtf("\\uc0\\u65533 "), "\xEF\xBF\xBD\n"},
    TextCase{"UnicodeLineSeparator", rtf("a\\uc0\\u8232 b"), "a\nb\n"},
    TextCase{"NulDropped", rtf("a\\uc0\\u0 b"), "ab\n"},
    TextCase{"UprTakesTheUnicodeBranch", rtf("{\\upr{[G]}{\\*\\ud{[\\uc0\\u915]}}}"), "[Γ]\n"}));

// Characters as \uN amid plain text and escapes, read in one go with what stands for them.
INSTANTIATE_TEST_SUITE_P(UnicodeInText, RtfTextTest, ::testing::Values(
    TextCase{"FallbacksOfEveryKind", rtf("a\\u1055?b\\u1056\\'3fc\\u1057 dd"), "aПbРcСd\n"},
    TextCase{"LineEndsDoNotCount", rtf("a\\u1055\r\n\\'3fb\\u1056\n?c"), "aПbРc\n"},
    TextCase{"ParametersAsWordsHaveThem",
             rtf("a\\u-10179?\\u-9047?b\\u99999999999?c\\u-99999999999?d\\u1055000?e"), "a💩b鐀c氀d\u1918e\n"},
    TextCase{"LineSeparatorAndControlCodes", rtf("a\\u8233?b\\u9?c\\u13?d\\u0?e"), "a\nb\tcde\n"},
    TextCase{"LoneSurrogateInText", rtf("a\\u-10240?b"), "a\xEF\xBF\xBD" "b\n"},
    TextCase{"FallbackCutByAWord", rtf("\\uc2 a\\u1055?\\b x\\b0 y"), "aПxy\n"},
    TextCase{"FallbackCutByAGroup", rtf("{\\uc3 a\\u1055\\'3f}bc"), "aПbc\n"},
    TextCase{"FallbackOfTwoEscapes", rtf("\\uc2 a\\u27979\\'b2\\'e2b"), "a测b\n"},
    TextCase{"EscapedSpecialsAsFallback", rtf("a\\u1055\\{b\\u1056\\\\c"), "aПbРc\n"},
    TextCase{"EscapedSpecialsInText", rtf("a\\{b\\}c\\\\d\\u1055?\\{"), "a{b}c\\dП{\n"},
    TextCase{"ControlCodesInText", rtf(raw("a\tb\0c\x01" "d\r\ne\\'e9")), "a\tbcdeé\n"},
    TextCase{"WordsStartingWithU", rtf("a\\ul b\\ulnone\\u-x\\u c\\uc0\\u1055 d"), "abxПd\n"},
    TextCase{"NoFallbackAtUc0", rtf("\\uc0 a\\u1055\\'e9\\u1056?b"), "aПéР?b\n"},
    TextCase{"HiddenCharacter", rtf("a{\\v\\u1055?}b\\u1056?"), "abР\n"}));

// Destinations without body text vanish with all they contain, while \fldrslt, \result and \pntext
// show theirs. Inside a destination already being skipped, \result must not bring text back. \bin
// passes over its count of bytes unread: in \bin2}}}b two braces are data and the third closes the
// group.
INSTANTIATE_TEST_SUITE_P(Destinations, RtfTextTest, ::testing::Values(
    TextCase{"IgnorableSkipped", rtf("{\\*\\unknown {\\b hidden}}shown"), "shown\n"},
    TextCase{"UnknownWordsIgnored", rtf("{\\unknownword shown}"), "shown\n"},
    TextCase{"KnownNonTextDestinations",
             rtf("{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footnote F}a"), "a\n"},
    TextCase{"PictHexSkipped", rtf("a{\\pict\\wmetafile8 0102ab}b"), "ab\n"},
    TextCase{"BinSkipsItsBytes", rtf(raw("a{\\pict\\bin6 }{\\\\x\0}b")), "ab\n"},
    TextCase{"BinWithoutSpace", rtf("a{\\pict\\bin2}}}b"), "ab\n"},
    TextCase{"ObjectKeepsResult", rtf("{\\object{\\*\\objdata 01}{\\result {\\pict 00}shown}}"), "shown\n"},
    TextCase{"ResultOfASkippedObject", rtf("{\\*\\foo {\\object{\\result hidden}}{\\upr{a}{\\*\\ud b}}}shown"),
             "shown\n"},
    TextCase{"FieldKeepsResult",
             rtf("{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}"), "link\n"},
    TextCase{"FieldInstWithoutStar", rtf("{\\field{\\fldinst PAGE}{\\fldrslt 3}}"), "3\n"},
    TextCase{"HiddenText", rtf("{\\v hidden}shown"), "shown\n"},
    TextCase{"ListTextKept", rtf("{\\pntext 1.\\tab}Item\\par"), "1.\tItem\n"},
    TextCase{"OldListDefinitionSkipped", rtf("{\\pn\\pnlvlblt{\\pntxtb B}}Item"), "Item\n"},
    TextCase{"FontTableWithoutGroups", "{\\rtf1{\\fonttbl\\f0\\fcharset204 A;\\f1\\fcharset161 B;}\\f1\\'e1}",
             "α\n"}));

// \par ends a paragraph and does not start one, so a\par b\par gives two lines, not three. \cell
// puts a tab where another cell follows in the row, so c\cell\cell d\cell\row reads as c, two tabs
// and d. One blank after a control word belongs to the word, which is why \b with two blanks
// leaves one. Of the control codes written as escapes, \'09 gives a tab, while \'0a, \'00 and \'1a
// give nothing.
INSTANTIATE_TEST_SUITE_P(Characters, RtfTextTest, ::testing::Values(
    TextCase{"FinalParAddsNoLine", rtf("a\\par b\\par"), "a\nb\n"},
    TextCase{"EmptyParagraphs", rtf("\\par a\\par\\par"), "\na\n\n"},
    TextCase{"LastLineWithoutPar", rtf("a\\par b"), "a\nb\n"},
    TextCase{"LineAndTab", rtf("a\\line b\\tab c"), "a\nb\tc\n"},
    TextCase{"RawTab", rtf("a\tb"), "a\tb\n"},
    TextCase{"LineEndsInTheSourceIgnored", rtf("a\r\nb\nc"), "abc\n"},
    TextCase{"BackslashNewline", rtf("A\\\nB\\\r\nC"), "A\nB\nC\n"},
    TextCase{"TableCells", rtf("\\trowd a\\cell b\\cell\\row c\\cell\\cell d\\cell\\row"), "a\tb\nc\t\td\n"},
    TextCase{"RowsOfCells", rtf("\\intbl a\\cell b\\row\\row\\intbl c\\par\\pard d\\par\\intbl e\\cell"), "a\tb\n\nc\nd\ne\n"},
    TextCase{"NestedCells", rtf("a\\cell x\\nestcell y\\nestcell{\\*\\nesttableprops\\nestrow}{\\nonesttables\\par}\\cell\\row"),
             "a\tx\ty\n\n"},
    TextCase{"Specials", rtf("\\~\\_\\-\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"),
             "\xC2\xA0‑—–•‘’“”\n"},
    TextCase{"Escapes", rtf("\\{\\}\\\\"), "{}\\\n"},
    TextCase{"ControlCodeEscapesAreNoText", rtf("a\\'0a\\'00\\'1ab\\'09c"), "ab\tc\n"},
    TextCase{"ParameterEndedByALetter", rtf("\\highlight0Normal \\fs24x"), "Normal x\n"},
    TextCase{"SectionBreakOnlyEndsText", rtf("a\\par\\sect b\\sect"), "a\nb\n"},
    TextCase{"SpaceAfterWordIsItsDelimiter", rtf("\\b  two"), " two\n"}));

// A run of text far longer than any piece the reader takes in one go, so that a piece ends at every
// place inside an escape: a few letters shift where the escapes fall, and \'0d, which gives no
// character, comes now and then. At the end of the input an escape may lack its digits.
struct LongRunCase {
    const char *name;
    // An escape \'hh takes four bytes, so shifts 0 to 3 try each way a fixed boundary can cut one.
    int shift;      // plain letters before the escapes
    int escapes;
    int blankEvery; // every so many escapes one is \'0d; 0: none
    const char *tail;
    const char *tailText;
    int unicodeEvery = 0;  // every so many letters one is \uN with an escape after it
};

void PrintTo(const LongRunCase &c, std::ostream *os) { *os << c.name; }

class RtfLongRunTest : public ::testing::TestWithParam<LongRunCase> {};

TEST_P(RtfLongRunTest, ReadsEveryCharacter)
{
    const LongRunCase &c = GetParam();
    // Input and expected text grow side by side: what a branch below adds to one it must add to
    // the other, except for \'0d, which goes into the input alone.
    QByteArray input = "{\\rtf1\\ansi\\ansicpg1251 " + QByteArray(c.shift, 'x');
    QString text(c.shift, u'x');
    for (int i = 0; i < c.escapes; ++i) {
        if (c.blankEvery && i % c.blankEvery == 0) {
            input += "\\'0d";
        } else if (c.unicodeEvery && i % c.unicodeEvery == 1) {
            // \'3f is the one fallback item to skip, so a question mark in the result means the
            // count was lost at the end of a piece.
            input += i % 2 ? "\\u1072\\'3f" : "\\u1041\\'3f";
            text += i % 2 ? u'а' : u'Б';
        } else {
            input += i % 2 ? "\\'e0" : "\\'C1";
            text += i % 2 ? u'а' : u'Б';
        }
        if (i % 9 == 8) {
            input += ' ';
            text += u' ';
        }
    }
    input += c.tail;
    text += QString::fromUtf8(c.tailText);
    // Only the text is compared, not the damage flag, as some tails end the file inside its group.
    EXPECT_EQ(textOf(input).toStdString(), (text + u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Pieces, RtfLongRunTest, ::testing::Values(
    LongRunCase{"Short", 0, 5, 0, "}", ""},
    LongRunCase{"Shift0", 0, 2000, 0, "}", ""},
    LongRunCase{"Shift1", 1, 2000, 0, "}", ""},
    LongRunCase{"Shift2", 2, 2000, 0, "}", ""},
    LongRunCase{"Shift3", 3, 2000, 0, "}", ""},
    LongRunCase{"Blanks", 1, 3000, 7, "}", ""},
    LongRunCase{"EscapeAtTheVeryEnd", 2, 1500, 0, "\\'e0", "а"},
    LongRunCase{"EscapeCutAtTheEnd", 3, 1500, 0, "z\\'e", "ze"},
    LongRunCase{"PlainBytesAtTheEnd", 0, 1500, 5, "zy", "zy"},
    LongRunCase{"UnicodeAmidEscapes", 1, 3000, 7, "}", "", 3},
    LongRunCase{"UnicodeAtTheEnd", 2, 1500, 0, "\\u1041", "Б", 4},
    LongRunCase{"UnicodeFallbackCutAtTheEnd", 3, 1500, 0, "\\u1041\\'3", "Б3", 5},
    LongRunCase{"UnicodeCutAtTheEnd", 0, 1500, 0, "z\\u10", "z", 2}));

// Formatting, described per run as text|face|points|BIUS|colour.
struct FormatCase {
    const char *name;
    QByteArray input;
    std::vector<std::string> runs;
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

// Turns a run into one comparable string, such as c|Arial|12|BI|#ff0000. The flags keep the order
// B, I, U, S, and an unset colour leaves its field empty, so the string then ends in a bar.
std::string describe(const RtfDocument::Run &run)
{
    const RtfCharFormat &f = run.format;
    std::string flags;
    flags += f.bold ? "B" : "";
    flags += f.italic ? "I" : "";
    flags += f.underline ? "U" : "";
    flags += f.strikeOut ? "S" : "";
    return run.text.toStdString() + '|' + f.face.toStdString() + '|' + QString::number(f.pointSize).toStdString()
           + '|' + flags + '|' + (f.color.isValid() ? f.color.name().toStdString() : "");
}

class RtfFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RtfFormatTest, ReadsTheRuns)
{
    const RtfReadResult read = readRtf(GetParam().input);
    std::vector<std::string> runs;
    for (const RtfDocument::Paragraph &p : read.document.paragraphs) {
        for (const RtfDocument::Run &r : p.runs)
            runs.push_back(describe(r));
    }
    EXPECT_EQ(runs, GetParam().runs);
}

// Entry 0 of the colour table is the empty one before the first semicolon and means no colour;
// \cf1 is red and \cf2 green.
const char *kTables = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";

QByteArray formatted(const char *body)
{
    return QByteArray("{\\rtf1\\ansi\\deff0") + kTables + body + '}';
}

// \fs counts half points, so \fs21 is 10.5 points, and 12 points apply where no \fs is given.
// Neighbouring text of equal format joins into one run: \cf0 and \cf9, which lies beyond the
// table, both mean no colour, so d and e become de. \plain returns to the default font and size,
// and a closing brace restores the format from before its group.
INSTANTIATE_TEST_SUITE_P(Runs, RtfFormatTest, ::testing::Values(
    FormatCase{"Toggles",
               formatted("a\\b b\\b0 c\\i d\\i0\\ul e\\ulnone\\strike f\\strike0\\fs40 g\\fs21 h"),
               {"a|Arial|12||", "b|Arial|12|B|", "c|Arial|12||", "d|Arial|12|I|", "e|Arial|12|U|",
                "f|Arial|12|S|", "g|Arial|20||", "h|Arial|10.5||"}},
    FormatCase{"FacesAndColours", formatted("\\f1 a\\cf1 b\\cf2 c\\cf0 d\\cf9 e"),
               {"a|Times New Roman|12||", "b|Times New Roman|12||#ff0000", "c|Times New Roman|12||#008000",
                "de|Times New Roman|12||"}},
    FormatCase{"GroupsRestore", formatted("a{\\b b{\\i\\cf1 c}d}e"),
               {"a|Arial|12||", "b|Arial|12|B|", "c|Arial|12|BI|#ff0000", "d|Arial|12|B|", "e|Arial|12||"}},
    FormatCase{"PlainResets", formatted("\\f1\\b\\i\\fs30\\cf1 a\\plain b"),
               {"a|Times New Roman|15|BI|#ff0000", "b|Arial|12||"}},
    FormatCase{"UnderlineKindsAndOff", formatted("\\uldb a\\ul0 b\\ulwave c\\ulnone d\\b1 e\\b0 f"),
               {"a|Arial|12|U|", "b|Arial|12||", "c|Arial|12|U|", "d|Arial|12||", "e|Arial|12|B|", "f|Arial|12||"}},
    FormatCase{"NoChangeNoNewRun", formatted("a\\b0\\f0 b{\\i0 c}"), {"abc|Arial|12||"}},
    FormatCase{"NoFontTable", "{\\rtf1 a}", {"a||12||"}},
    FormatCase{"DefaultFont", "{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}a}", {"a|B|12||"}}));

// The text handed over in pieces is the whole text, in its order, each piece ending on a whole
// character: runs of a few words, paragraph ends, and a run longer than any piece.
TEST(RtfPlainTextPiecesTest, JoinedTheyAreTheWholeText)
{
    QByteArray shortRuns;
    for (int i = 0; i < 20000; ++i)
        shortRuns += i % 3 ? "\\b a\\'e0\\u-10179?\\u-9047? \\b0 bc" : "\\par ";
    const QByteArray longRun = "\\ansicpg1251 x" + QByteArray("\\'e0\\u1041?").repeated(150000) + "y";
    // Runs of sixteen that fill a piece to the last place before a paragraph ends.
    const QByteArray fullPiece = QByteArray("\\b aaaaaaaaaaaaaaaa\\b0 bbbbbbbbbbbbbbbb").repeated(2048) + "\\par z";
    // fullPiece holds 2048 * 32 = 65536 characters before its \par, so the line end is the next
    // character to find room for.
    for (const QByteArray &body : {shortRuns, longRun, shortRuns + longRun + shortRuns, fullPiece}) {
        const QByteArray input = rtf(body);
        QString joined;
        int pieces = 0;
        rtfToPlainText(input, [&](QStringView piece) {
            ++pieces;
            // A receiver may convert each piece by itself, so none may be empty or stop between
            // the halves of a surrogate pair.
            EXPECT_FALSE(piece.isEmpty());
            EXPECT_FALSE(piece.back().isHighSurrogate());
            joined += piece;
        });
        // With a single piece the joining would prove nothing.
        EXPECT_GE(pieces, 2);
        // A plain truth check, so a failure prints the size and not the whole long text.
        EXPECT_TRUE(joined == rtfToPlainText(input).text) << "of " << body.size() << " bytes";
    }
}

TEST(RtfReaderTest, KeepsParagraphAlignment)
{
    // \pard resets the alignment to left. \line does not end a paragraph, so c and d are one, and
    // the \qj before its \par wins over \qr. The last \qc stands after the final \par and makes no
    // fourth paragraph.
    const RtfReadResult read = readRtf(rtf("\\pard\\qc a\\par\\pard b\\par\\qr c\\line\\qj d\\par\\qc"));
    using A = RtfDocument::Alignment;
    std::vector<A> alignments;
    for (const RtfDocument::Paragraph &p : read.document.paragraphs)
        alignments.push_back(p.alignment);
    EXPECT_EQ(alignments, (std::vector<A>{A::Center, A::Left, A::Justify}));
}

} // namespace
