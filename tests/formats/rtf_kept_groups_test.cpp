/*
 * Checks that RTF groups the document model cannot represent survive reading and writing. The
 * reader keeps the bytes of such a group in a run's object or in the document head; for a field it
 * keeps an envelope, which runs point to by index. The round trip is to read, inspect the
 * document, write it, look for the original bytes in the output, then read again and compare
 * documents. Document equality thus guards whatever the byte search does not look at.
 */
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gathers the runs that carry a kept group, in document order. The pointers lead into the
// document's own lists, so the document must stay alive and unchanged while they are in use.
QList<const RtfDocument::Run *> objects(const RtfDocument &document)
{
    QList<const RtfDocument::Run *> found;
    for (const RtfDocument::Paragraph &p : document.paragraphs) {
        for (const RtfDocument::Run &run : p.runs) {
            if (run.object)
                found << &run;
        }
    }
    return found;
}

// Builds a byte array from a literal with NUL bytes inside. N counts the terminator that ends
// every literal, so N - 1 drops that one and keeps the rest.
template <std::size_t N>
QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

struct KeptCase {
    const char *name;
    QByteArray rtf;
    QByteArray kept;      // the one group kept in the text, as the file has it
    bool picture;
    const char *text;     // the plain text, which the group adds nothing to
};

void PrintTo(const KeptCase &c, std::ostream *os) { *os << c.name; }

class RtfKeptGroupTest : public ::testing::TestWithParam<KeptCase> {};

// A group the editor cannot hold stays where it stood, byte for byte, and adds no text.
TEST_P(RtfKeptGroupTest, IsKeptInPlaceAndWrittenBackUnchanged)
{
    const KeptCase &c = GetParam();
    const RtfReadResult read = readRtf(c.rtf);
    const auto kept = objects(read.document);
    // Fatal, because first() below needs an element.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->object->rtf.toStdString(), c.kept.toStdString());
    EXPECT_EQ(kept.first()->object->picture.has_value(), c.picture);
    EXPECT_EQ(read.document.plainText().toStdString(), c.text);
    EXPECT_EQ(rtfToPlainText(c.rtf).text.toStdString(), c.text);

    const QByteArray written = writeRtf(read.document);
    // The writer may lay out the rest in its own way, so only the group is searched for.
    EXPECT_TRUE(written.contains(c.kept)) << written.toStdString();
    const RtfReadResult again = readRtf(written);
    EXPECT_FALSE(again.status.damaged);
    EXPECT_EQ(again.document, read.document) << written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Groups, RtfKeptGroupTest,
    ::testing::Values(
        KeptCase{"HexPicture", "{\\rtf1 a{\\pict\\pngblip\\picw2\\pich3 89504e\r\n470d}b\\par}",
                 "{\\pict\\pngblip\\picw2\\pich3 89504e\r\n470d}", true, "ab\n"},
        KeptCase{"BinaryPicture", bytes("{\\rtf1 a{\\pict\\jpegblip\\bin4 }{\\\0}b\\par}"),
                 bytes("{\\pict\\jpegblip\\bin4 }{\\\0}"), true, "ab\n"},
        KeptCase{"PictureWithItsStandInForOlderReaders",
                 "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 00}}\r\n{\\nonshppict{\\pict\\wmetafile8 01}}b\\par}",
                 "{\\*\\shppict{\\pict\\pngblip 00}}\r\n{\\nonshppict{\\pict\\wmetafile8 01}}", true, "ab\n"},
        KeptCase{"UnknownDestination", "{\\rtf1\\pard a{\\*\\unknown {\\b x}}b\\par}", "{\\*\\unknown {\\b x}}", false,
                 "ab\n"},
        KeptCase{"Footnote", "{\\rtf1\\pard a{\\footnote\\pard note}b\\par}", "{\\footnote\\pard note}", false, "ab\n"},
        KeptCase{"FieldWithoutResult", "{\\rtf1\\pard a{\\field{\\*\\fldinst PAGE}}b\\par}",
                 "{\\field{\\*\\fldinst PAGE}}", false, "ab\n"},
        KeptCase{"CutOffByTheEndOfTheFile", "{\\rtf1\\pard a\\par{\\*\\bkmkstart x{\\y\\", "{\\*\\bkmkstart x{\\y}}",
                 false, "a\n"},
        KeptCase{"PictureLastInTheFile", "{\\rtf1{\\pict\\pngblip 00}}", "{\\pict\\pngblip 00}", true, ""},
        KeptCase{"HiddenText", "{\\rtf1\\pard a{\\b\\v hidden {\\i more}}b\\par}", "{\\b\\v hidden {\\i more}}", false, "ab\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RtfKeptGroupTest, PictureSizesAndDataAreRead)
{
    // Digits in the nested \picprop and \blipuid groups are not picture data, and the blank and
    // line end between digits are skipped, which leaves the bytes 89, 50 and 4E.
    const QByteArray rtf = "{\\rtf1{\\pict{\\*\\picprop{\\sp{\\sn a}{\\sv 1}}}\\pngblip\\picw20\\pich10\\picwgoal600"
                           "\\pichgoal300\\picscalex50\\picscaley200{\\*\\blipuid 0123}89 50\r\n4E}\\par}";
    const RtfDocument document = readRtf(rtf).document;
    const auto kept = objects(document);
    ASSERT_EQ(kept.size(), 1);
    const RtfObject &object = *kept.first()->object;
    ASSERT_TRUE(object.picture);
    EXPECT_EQ(object.picture->type, RtfPicture::Type::Png);
    EXPECT_EQ(object.picture->width, 20);
    // The goal sizes scaled by percent: 600 * 50 / 100 = 300 wide and 300 * 200 / 100 = 600 high.
    EXPECT_EQ(object.picture->shownTwips(), QSize(300, 600));
    EXPECT_EQ(object.picture->data(object.rtf), QByteArray("\x89\x50\x4e"));

    // With no goal size set, the metafile's own size decides: 2540 hundredths of a millimetre are
    // one inch, or 1440 twips.
    RtfPicture metafile;
    metafile.type = RtfPicture::Type::Wmf;
    metafile.width = 2540;  // hundredths of a millimetre
    metafile.height = 1270;
    EXPECT_EQ(metafile.shownTwips(), QSize(1440, 720));
}

TEST(RtfKeptGroupTest, HeaderGroupsAreKeptInTheHeader)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f3\\fswiss\\fcharset238 Arial;}}{\\stylesheet{\\s0\\f3 Normal;}}"
                           "{\\*\\listtable{\\list\\listid1}}\\pard\\f3 x\\par}";
    const RtfDocument document = readRtf(rtf).document;
    // These are the style sheet and the list table; the font table is not among them.
    ASSERT_EQ(document.head.groups.size(), 2);
    EXPECT_EQ(document.head.groups[0].toStdString(), "{\\stylesheet{\\s0\\f3 Normal;}}");
    EXPECT_TRUE(objects(document).isEmpty());

    // The groups keep naming the fonts they named: the font table keeps its numbers and charsets.
    const QByteArray written = writeRtf(document);
    // \fswiss comes back as \fnil, but the number 3 must stay, or the \f3 in the kept style sheet
    // would name another font.
    EXPECT_TRUE(written.contains("{\\f3\\fnil\\fcharset238 Arial;}")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\ansicpg1250"));
    EXPECT_TRUE(written.contains("{\\stylesheet{\\s0\\f3 Normal;}}\r\n{\\*\\listtable{\\list\\listid1}}"));
    EXPECT_EQ(readRtf(written).document, document);
}

TEST(RtfKeptGroupTest, FieldsKeepTheirStartAroundTheirResult)
{
    const QByteArray rtf = "{\\rtf1\\pard a {\\field{\\*\\fldinst{ HYPERLINK \"https://example.org/?q=1\" \\\\o \"tip\"}}"
                           "{\\fldrslt{\\ul link}}} {\\field{\\*\\fldinst DATE}{\\fldrslt 2024}} z\\par}";
    const RtfDocument document = readRtf(rtf).document;
    ASSERT_EQ(document.envelopes.size(), 2);
    EXPECT_EQ(document.envelopes[0].link.toStdString(), "https://example.org/?q=1");
    EXPECT_TRUE(document.envelopes[1].link.isEmpty());
    EXPECT_EQ(document.plainText().toStdString(), "a link 2024 z\n");
    // The two fields split the line into five runs, with the field results at 1 and 3 and plain
    // text around them.
    ASSERT_EQ(document.paragraphs[0].runs.size(), 5);
    EXPECT_EQ(document.paragraphs[0].runs[1].format.link.toStdString(), "https://example.org/?q=1");
    EXPECT_EQ(document.paragraphs[0].runs[1].envelope, 0);
    EXPECT_EQ(document.paragraphs[0].runs[3].envelope, 1);

    // Changing only the result must leave the field's instruction as it was, down to the \o
    // switch, which the link string does not hold.
    RtfDocument edited = document;
    edited.paragraphs[0].runs[1].text = QStringLiteral("new text");
    const QByteArray written = writeRtf(edited);
    EXPECT_TRUE(written.contains("{\\field{\\*\\fldinst{ HYPERLINK \"https://example.org/?q=1\" \\\\o \"tip\"}}{\\fldrslt"))
        << written.toStdString();
    const RtfDocument again = readRtf(written).document;
    EXPECT_EQ(again, edited) << written.toStdString();
}

TEST(RtfKeptGroupTest, ALinkWithoutAFieldIsWrittenAsOne)
{
    RtfDocument document;
    RtfCharFormat linked;
    linked.face = QStringLiteral("Arial");
    // The quote would end the quoted HYPERLINK argument early, so it is left out on writing and
    // the link reads back with ab at its end.
    linked.link = QStringLiteral("https://example.org/a\"b");
    RtfCharFormat plain = linked;
    plain.link.clear();
    document.paragraphs.append({{{QStringLiteral("see "), plain}, {QStringLiteral("here"), linked}, {QStringLiteral("."), plain}}});
    const QByteArray written = writeRtf(document);
    EXPECT_TRUE(written.contains("HYPERLINK \"https://example.org/ab\"")) << written.toStdString();
    const RtfDocument again = readRtf(written).document;
    EXPECT_EQ(again.plainText().toStdString(), "see here.\n");
    ASSERT_EQ(again.paragraphs[0].runs.size(), 3);
    EXPECT_EQ(again.paragraphs[0].runs[1].format.link.toStdString(), "https://example.org/ab");
    // The link must end with its field and not spread to the full stop.
    EXPECT_TRUE(again.paragraphs[0].runs[2].format.link.isEmpty());
}

} // namespace
