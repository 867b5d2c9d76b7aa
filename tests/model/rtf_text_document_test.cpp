/*
 * Checks the way between RTF bytes and the editor's QTextDocument in both directions. Most tests
 * load a note with loadRtfIntoDocument, look at the blocks, formats, tables and image resources it
 * made, often edit it through a cursor, write it with documentToRtf and read the result again.
 * Comparisons go through the RtfDocument model or the plain text where the bytes may differ, and
 * through the bytes where a group has to survive unchanged. Some tests run over a corpus of notes,
 * and the last one also asks an office suite for its view of the tables if one is installed.
 */
#include "model/rtf_text_document.h"

#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"

#include "common/test_env.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// The position counts characters from 0 over the whole document, and a block's end takes one
// position too.
QTextCharFormat charFormatAt(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
}

TEST(RtfTextDocumentTest, LoadsRunsAsCharacterFormats)
{
    // The formats pile up letter by letter: bold starts at the second, italic at the third,
    // underline at the fourth and strikeout at the fifth, until \plain clears them before the
    // sixth. The letters are single bytes of code page 1251, and \fs counts half points, so 20 is
    // 10 pt and 40 is 20 pt.
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}"
                         "{\\f1\\fnil\\fcharset204 Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                         "\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 \\'cf\\b\\'f0\\i\\'e8\\ul\\'e2\\strike\\'e5\\plain"
                         "\\f1\\fs40\\cf1\\'f2\\line x\\par\r\n\\pard\\par\r\n}\0");
    QTextDocument document;
    EXPECT_FALSE(loadRtfIntoDocument(rtf, &document).damaged);

    // Two \par make two blocks, not three: the last one closes its paragraph without opening
    // another. \line stays inside the block as U+2028.
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.firstBlock().text().toStdString(), "Привет\u2028x");
    EXPECT_EQ(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(document.lastBlock().text(), QString());

    const QTextCharFormat plain = charFormatAt(document, 0);
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(plain.fontPointSize(), 10);
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    // Text without a colour carries no foreground property at all, which is different from an
    // explicit black.
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));

    // Position 4 is the fifth letter, the only one with all four styles on.
    const QTextCharFormat all = charFormatAt(document, 4);
    EXPECT_EQ(all.fontWeight(), QFont::Bold);
    EXPECT_TRUE(all.fontItalic());
    EXPECT_TRUE(all.fontUnderline());
    EXPECT_TRUE(all.fontStrikeOut());

    const QTextCharFormat last = charFormatAt(document, 5);
    EXPECT_EQ(last.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    EXPECT_EQ(last.fontPointSize(), 20);
    EXPECT_EQ(last.fontWeight(), QFont::Normal);
    EXPECT_EQ(last.foreground().color(), QColor(255, 0, 0));
}

TEST(RtfTextDocumentTest, LoadingReplacesTheContentAndCannotBeUndone)
{
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("old text"));
    // Makes sure there is a history to lose; without it the check after loading would pass on any
    // document.
    ASSERT_TRUE(document.isUndoAvailable());

    // Both groups are left open, so the note counts as damaged, yet its text is still loaded. The
    // space after \rtf1 and the one after \b only end the control words, hence "newtext" without a
    // gap.
    const RtfReadStatus status = loadRtfIntoDocument("{\\rtf1 new{\\b text", &document);
    EXPECT_TRUE(status.damaged);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("newtext"));
    EXPECT_FALSE(document.isUndoAvailable());
    // Only the history is emptied; undo has to work for the edits that follow the load.
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

// What the editor holds is saved and comes back the same, format by format.
TEST(RtfTextDocumentTest, SavedDocumentLoadsBackTheSame)
{
    QTextDocument document;
    // The first run names no font of its own, so it must be saved with this one; the model checks
    // at the end expect the face and size from here.
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("default font "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0x12, 0x34, 0x56));
    cursor.insertText(QStringLiteral("жирный "), bold);
    QTextCharFormat styled;
    styled.setFontFamilies({QStringLiteral("Liberation Serif")});
    // A half point size is the finest step \fs can hold: 15.5 pt is 31 half points.
    styled.setFontPointSize(15.5);
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setFontStrikeOut(true);
    // Covers what needs care in RTF: letters of several scripts, a character outside the 16-bit
    // range that takes a surrogate pair, the three characters with a meaning in the syntax, and a
    // tab.
    cursor.insertText(QStringLiteral("Καλημέρα 中文 😀 {\\}\tend"), styled);
    // No format is given, so the text goes on in the one before it, and the line separator sits
    // inside the styled run.
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("second line"));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("right"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertImage(QStringLiteral("picture"));  // an object the note cannot keep
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    // The last block is left empty on purpose: a closing paragraph without text must keep its
    // place and its alignment.
    cursor.insertBlock(justified);

    const QByteArray rtf = documentToRtf(&document);
    QTextDocument loaded;
    EXPECT_FALSE(loadRtfIntoDocument(rtf, &loaded).damaged);

    // The two documents are compared as models, so differences in how Qt stores equal formats do
    // not count.
    EXPECT_EQ(rtfDocumentFromTextDocument(&loaded), rtfDocumentFromTextDocument(&document)) << rtf.toStdString();
    QString withoutPicture = document.toRawText();
    // The image has no resource behind it, so nothing of it is saved. Its placeholder character is
    // taken out of the expected text, while its block stays, as an empty paragraph.
    withoutPicture.remove(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(loaded.toRawText().toStdString(), withoutPicture.toStdString());
    EXPECT_EQ(loaded.blockCount(), 4);

    const RtfDocument model = rtfDocumentFromTextDocument(&document);
    ASSERT_EQ(model.paragraphs.size(), 4);
    EXPECT_EQ(model.paragraphs[0].runs[0].format.face.toStdString(), "Liberation Sans");
    EXPECT_EQ(model.paragraphs[0].runs[0].format.pointSize, 11);
    EXPECT_EQ(model.paragraphs[1].alignment, RtfDocument::Alignment::Right);
    EXPECT_TRUE(model.paragraphs[2].runs.isEmpty());
    EXPECT_EQ(model.paragraphs[3].alignment, RtfDocument::Alignment::Justify);
}

// A table opens as one, with its cells, widths and borders, and an edit in it saves it whole.
TEST(RtfTextDocumentTest, TablesOpenAsTablesAndSaveAsTheyStand)
{
    // The rows have different edges: 2100 and 6100 in the first, 2100, 4100 and 6100 in the
    // second. Together they make a grid of three columns, each 2000 twips wide from the left edge
    // at 100, in which the second cell of the first row covers two columns.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
                           "\\trowd\\trgaph108\\trleft100\\clbrdrt\\brdrs\\brdrw15\\cellx2100\\cellx6100"
                           "\\pard\\intbl\\qc{\\b a}\\cell\\pard\\intbl b1\\par b2\\cell\\row"
                           "\\trowd\\trgaph108\\trleft100\\cellx2100\\cellx4100\\cellx6100"
                           "\\pard\\intbl c\\cell\\cell e\\cell\\row\\pard after\\par}";
    QTextDocument document;
    loadRtfIntoDocument(rtf, &document);
    QTextCursor cursor(&document);
    // Qt keeps an empty block ahead of a table that opens the document, so one step down lands in
    // the first cell.
    cursor.movePosition(QTextCursor::NextBlock);
    QTextTable *table = cursor.currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);  // the shorter row keeps its two cells
    EXPECT_GT(table->format().border(), 0);
    const QTextTableCellFormat bordered = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(bordered.topBorder(), 1);  // 15 twips, on the side the file gave only
    EXPECT_EQ(bordered.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // The editor measures in pixels at 96 to the inch, 15 twips each, so a column of 2000 twips is
    // about 133.3 wide.
    EXPECT_EQ(widths.at(1), QTextLength(QTextLength::FixedLength, 2000 / 15.0));
    EXPECT_TRUE(table->cellAt(0, 0).firstCursorPosition().charFormat().font().bold());
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().blockFormat().alignment(), Qt::AlignHCenter);

    // The cursor stands before the "e" already in the cell, which therefore reads "de" afterwards.
    table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("d"));
    const QByteArray saved = documentToRtf(&document);
    const RtfDocument read = readRtf(saved).document;
    // Tabs part the cells and line ends part the rows, but also the two paragraphs inside the
    // second cell. The empty cell in the second row shows as two tabs in a row.
    EXPECT_EQ(rtfToPlainText(saved).text.toStdString(), "a\tb1\nb2\nc\t\tde\nafter\n");
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows.at(0).left, 100);
    EXPECT_EQ(read.rows.at(0).gap, 108);
    QList<int> edges;
    for (const RtfTableRow &row : read.rows) {
        for (const RtfTableRow::Cell &c : row.cells)
            edges << c.right;
    }
    // The first row still has two edges: the column that the grid needed for the second row must
    // not split its wide cell on saving.
    EXPECT_EQ(edges, (QList<int>{2100, 6100, 2100, 4100, 6100}));
    EXPECT_EQ(read.rows.at(0).cells.at(0).borders, (std::array<int, 4>{15, 0, 0, 0}));  // the top only

    // Read again, the note is the one saved: nothing gathers around the table.
    QTextDocument again;
    loadRtfIntoDocument(saved, &again);
    EXPECT_EQ(readRtf(documentToRtf(&again)).document, read);
}

// Every note from another program opens in the editor with the text the search sees.
TEST(RtfTextDocumentTest, CorpusFilesLoadWithTheirText)
{
    const QDir dir(testenv::corpusPath(QStringLiteral("rtf/files")));
    const QStringList names = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << testenv::corpusMissing();
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        QTextDocument document;
        // The returned status is not looked at, so a note that reads as damaged is held to the
        // same text comparison.
        loadRtfIntoDocument(rtf, &document);
        // A table's cells are parted by tabs, its rows by line ends, as the search sees them.
        QString text = rtfDocumentFromTextDocument(&document).plainText();
        // One closing line end is dropped from either side, because the editor's last paragraph
        // may end in one where the note's text does not. Further empty lines at the end still have
        // to agree.
        text.chop(text.endsWith(QLatin1Char('\n')) ? 1 : 0);
        QString plain = rtfToPlainText(rtf).text;
        plain.chop(plain.endsWith(QLatin1Char('\n')) ? 1 : 0);
        EXPECT_EQ(text.toStdString(), plain.toStdString()) << name.toStdString();
    }
}

QByteArray hex(const QByteArray &bytes) { return bytes.toHex(); }

// Encodes in memory, giving the bytes that a \pngblip group holds as hex digits.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Lists the images in reading order, one for each fragment. Qt joins neighbouring characters of
// the same format into one fragment, so the same picture twice in a row would be listed once.
QList<QTextImageFormat> imagesOf(const QTextDocument &document)
{
    QList<QTextImageFormat> images;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                images << it.fragment().charFormat().toImageFormat();
        }
    }
    return images;
}

// Pictures show where they stand at their stored size; what the editor cannot show stays as it
// was; an edit elsewhere leaves every kept group byte for byte as the file had it.
TEST(RtfTextDocumentTest, PicturesShowAndKeptGroupsComeBackUnchanged)
{
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The goal of 600 by 450 twips is 40 by 30 pixels, and \picscalex50 halves the width alone,
    // which gives the 20 by 30 expected below. The 4 by 3 pixels of the image itself play no part
    // in the shown size.
    const QByteArray png = "{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450\\picscalex50 " + hex(pngOf(red)) + "}";
    // With no goal given, the size comes from \picw and \pich, which for a metafile are hundredths
    // of a millimetre: 2540 is an inch, or 96 pixels, and 1270 is 48.
    const QByteArray wmf = "{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}";
    const QByteArray footnote = "{\\footnote\\pard\\plain note}";
    const QByteArray list = "{\\*\\listtable{\\list\\listid7}}";
    const QByteArray rtf = "{\\rtf1\\ansi" + list + "\\pard one " + png + " two" + footnote + "\\par\r\n" + wmf + "\\par}";
    QTextDocument document;
    ASSERT_FALSE(loadRtfIntoDocument(rtf, &document).damaged);

    const QList<QTextImageFormat> images = imagesOf(document);
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].width(), 20);  // 600 twips at 50 per cent
    EXPECT_EQ(images[0].height(), 30);
    EXPECT_EQ(images[1].width(), 96);  // an inch wide
    EXPECT_EQ(images[1].height(), 48);
    // The name in the image format is the key of the resource; the picture behind it keeps its own
    // 4 by 3 pixels, whatever size it is shown at.
    const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(4, 3));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0));
    const QImage box = document.resource(QTextDocument::ImageResource, QUrl(images[1].name())).value<QImage>();
    EXPECT_EQ(box.size(), QSize(96, 48));  // a metafile: a box of its size

    // A new cursor stands at the start, so the word goes in ahead of all the kept groups and
    // touches none of them.
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("слово "));
    const QByteArray saved = documentToRtf(&document);
    for (const QByteArray &group : {png, wmf, footnote, list})
        EXPECT_TRUE(saved.contains(group)) << group.left(40).toStdString() << "\n" << saved.toStdString();
    // The picture adds no text, so the spaces on both sides of it meet. The footnote's words stay
    // out, and the paragraph with only the metafile gives an empty line.
    EXPECT_EQ(rtfToPlainText(saved).text.toStdString(), "слово one  two\n\n");
}

TEST(RtfTextDocumentTest, PastedPictureIsWrittenAsPng)
{
    QImage picture(5, 7, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30));
    QTextDocument document;
    // The resource has to carry the same name as the image format inserted below, as that name is
    // the only link from the character to its pixels.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted:1")), picture);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("a"));
    QTextImageFormat image;
    image.setName(QStringLiteral("pasted:1"));
    cursor.insertImage(image);

    const QByteArray saved = documentToRtf(&document);
    // A picture without a stored size is written at one pixel to 15 twips: 5 by 7 pixels become 75
    // by 105.
    ASSERT_TRUE(saved.contains("{\\pict\\pngblip\\picw5\\pich7\\picwgoal75\\pichgoal105")) << saved.toStdString();
    QTextDocument loaded;
    loadRtfIntoDocument(saved, &loaded);
    const QList<QTextImageFormat> images = imagesOf(loaded);
    ASSERT_EQ(images.size(), 1);
    const QImage back = loaded.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    EXPECT_EQ(back.size(), QSize(5, 7));
    // PNG loses nothing, so the colour can be compared exactly.
    EXPECT_EQ(back.pixel(2, 3), QColor(10, 200, 30).rgb());
}

TEST(RtfTextDocumentTest, LinksAreAnchorsAndStayFields)
{
    // Once C++ has read the literal, the note holds a doubled backslash, which is RTF for a single
    // one. The instruction is thus \l with a place inside the document, and the editor shows it as
    // "#part".
    const QByteArray field = "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"part\"}}{\\fldrslt{\\ul\\cf1 there}}}";
    const QByteArray rtf = "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\pard go " + field + " now\\par}";
    QTextDocument document;
    loadRtfIntoDocument(rtf, &document);
    // In "go there now" the link covers positions 3 to 7, so 4 is inside it and 2 is the space
    // before it.
    const QTextCharFormat link = charFormatAt(document, 4);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref().toStdString(), "#part");
    EXPECT_FALSE(charFormatAt(document, 2).isAnchor());

    QTextCursor cursor(&document);
    cursor.setPosition(5);
    // Text inserted without a format takes that of the character before the cursor, here the "h",
    // so it becomes part of the anchor.
    cursor.insertText(QStringLiteral("XX"));  // typed inside the link's text
    const QByteArray saved = documentToRtf(&document);
    // A single count shows that the typed letters did not split the link into several fields.
    EXPECT_EQ(saved.count("HYPERLINK"), 1) << saved.toStdString();
    EXPECT_TRUE(saved.contains("{\\field{\\*\\fldinst{HYPERLINK \\\\l \"part\"}}{\\fldrslt")) << saved.toStdString();
    const RtfDocument back = readRtf(saved).document;
    EXPECT_EQ(back.plainText().toStdString(), "go thXXere now\n");
    ASSERT_EQ(back.envelopes.size(), 1);
    EXPECT_EQ(back.envelopes[0].link.toStdString(), "#part");
}

// Indents, spacing, line height, tab stops, lists, super- and subscript and highlight reach the
// editor and come back from it.
TEST(RtfTextDocumentTest, ParagraphAndCharacterFormatsReachTheEditorAndComeBack)
{
    // Lengths become pixels at 15 twips each: 720 gives 48, -360 gives -24, 240 gives 16 and 120
    // gives 8. With \slmult1 the line height is a share of 240, so 276 is 115 per cent, while the
    // negative \sl-300 means an exact height. \tqr applies to the stop that follows it, so only
    // the second tab is a right one.
    const QByteArray rtf = "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}{\\*\\listtable{\\list\\listid5}}"
                           "\\pard\\fi-360\\li720\\ri240\\sb120\\sa200\\sl276\\slmult1\\tx566\\tqr\\tx3000\\ls1\\ilvl2"
                           "{\\listtext\\'b7\\tab}E=mc{\\super 2} H{\\sub 2}O {\\highlight1 marked}\\par"
                           "\\pard\\sl-300 exact\\par}";
    QTextDocument document;
    loadRtfIntoDocument(rtf, &document);
    const QTextBlockFormat first = document.firstBlock().blockFormat();
    EXPECT_EQ(first.leftMargin(), 48);  // 720 twips
    EXPECT_EQ(first.textIndent(), -24);
    EXPECT_EQ(first.rightMargin(), 16);
    EXPECT_EQ(first.topMargin(), 8);
    EXPECT_EQ(first.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(first.lineHeight(), 115);
    ASSERT_EQ(first.tabPositions().size(), 2);
    EXPECT_EQ(first.tabPositions()[1].type, QTextOption::RightTab);
    EXPECT_EQ(document.lastBlock().blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
    // Positions are searched for, as the bullet and tab of \listtext are part of the block's text.
    // The first "2" is the superscript, and "2O" finds the subscript one.
    const QString text = document.firstBlock().text();
    EXPECT_EQ(charFormatAt(document, int(text.indexOf(QLatin1Char('2')))).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(charFormatAt(document, int(text.indexOf(QLatin1String("2O")))).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(charFormatAt(document, int(text.indexOf(QLatin1String("marked")))).background().color(), QColor(255, 255, 0));

    // The letter lands before the bullet, so the list text must survive as its own group even when
    // something is typed in front of it.
    QTextCursor(&document).insertText(QStringLiteral("x"));
    const QByteArray saved = documentToRtf(&document);
    // The paragraph's control words are looked for as one string, so their order and the absence
    // of anything between them are checked too.
    for (const char *kept : {"\\li720\\ri240\\fi-360\\sb120\\sa200\\sl276\\slmult1\\tx566\\tqr\\tx3000\\ls1\\ilvl2",
                             "{\\listtext", "\\super", "\\sub", "\\highlight1", "\\sl-300", "{\\*\\listtable{\\list\\listid5}}"})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.toStdString();
    EXPECT_EQ(readRtf(saved).document.plainText().toStdString(), "x\u00b7\tE=mc2 H2O marked\nexact\n");
}

int countPictures(const QByteArray &rtf)
{
    // The lookahead keeps longer control words that begin with the same letters from being
    // counted. Latin-1 turns each byte into one character, so bytes of any code page pass through
    // without an error.
    static const QRegularExpression pict(QStringLiteral("\\\\pict(?![a-z])"));
    return int(QString::fromLatin1(rtf).count(pict));
}

// Notes from other programs, opened, edited and saved, keep every picture, field and kept group.
TEST(RtfTextDocumentTest, CorpusNotesKeepWhatTheyHoldAfterAnEdit)
{
    const QDir dir(testenv::corpusPath(QStringLiteral("rtf/files")));
    const QStringList names = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << testenv::corpusMissing();
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        QTextDocument document;
        loadRtfIntoDocument(rtf, &document);
        QTextCursor(&document).insertText(QStringLiteral("слово "));
        const QByteArray saved = documentToRtf(&document);

        // Counts are compared instead of bytes, since the saved note as a whole need not repeat
        // the layout of the file it came from.
        EXPECT_EQ(countPictures(saved), countPictures(rtf)) << name.toStdString();
        EXPECT_EQ(saved.count("HYPERLINK"), rtf.count("HYPERLINK")) << name.toStdString();
        // Gives two numbers for a note, the paragraphs that stand in a table row and those that
        // end a cell; a row of -1 marks a paragraph outside tables. A lost, split or merged cell
        // changes at least one of them.
        auto tables = [](const QByteArray &note) {
            const RtfDocument d = readRtf(note).document;
            return std::pair(std::count_if(d.paragraphs.begin(), d.paragraphs.end(), [](const auto &p) { return p.row >= 0; }),
                             std::count_if(d.paragraphs.begin(), d.paragraphs.end(), [](const auto &p) { return p.endsCell; }));
        };
        EXPECT_EQ(tables(saved), tables(rtf)) << name.toStdString();
        for (const RtfDocument::Paragraph &p : readRtf(rtf).document.paragraphs) {
            for (const RtfDocument::Run &run : p.runs) {
                // Only runs that stand for a kept object have one; for plain text the pointer is
                // null. The object's source must turn up in the saved note byte for byte.
                if (run.object) {
                    EXPECT_TRUE(saved.contains(run.object->rtf))
                        << name.toStdString() << ": " << run.object->rtf.left(40).toStdString();
                }
            }
        }
        // The word typed ends a line even where the note's text ended none.
        auto lines = [](QString text) { return text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'); };
        EXPECT_EQ(rtfToPlainText(saved).text, lines(QStringLiteral("слово ") + rtfToPlainText(rtf).text)) << name.toStdString();
    }
}

// The rows and cells the office suite finds in each file: those of its HTML export; -1 where it
// gave none.
QList<std::pair<qsizetype, qsizetype>> officeTableCounts(const QString &soffice, const QTemporaryDir &dir,
                                                         const QStringList &files)
{
    QProcess office;
    // The profile lies in the temporary folder, so the run neither depends on the user's own
    // settings nor collides with an office suite already open. One start converts all the files.
    office.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("html"),
                                      QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out"))}
                              + files);
    // Waits up to five minutes. The result is not checked here: a conversion that failed or ran
    // out of time leaves no page, and the file then counts as -1.
    office.waitForFinished(300000);
    QList<std::pair<qsizetype, qsizetype>> counts;
    for (const QString &file : files) {
        // The page is found by the file's base name alone, so the files passed in need different
        // base names even if their folders differ.
        QFile html(dir.filePath(QStringLiteral("out/") + QFileInfo(file).completeBaseName() + QStringLiteral(".html")));
        const QByteArray page = html.open(QIODevice::ReadOnly) ? html.readAll().toLower() : QByteArray();
        counts.append(page.isEmpty() ? std::pair<qsizetype, qsizetype>(-1, -1) : std::pair(page.count("<tr"), page.count("<td")));
    }
    return counts;
}

// A nested table, which the editor shows as lines of text, comes back byte for byte after an edit
// outside it, and the office suite finds the same rows and cells in the note saved.
TEST(RtfTextDocumentTest, NestedTablesComeBackAsTheFileHadThem)
{
    const QDir corpus(testenv::corpusPath(QStringLiteral("rtf/files")));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    for (const char *name : {"libreoffice-6.0-tables", "unknown-cyrillic-nested-table", "word-nested-table"}) {
        QFile file(corpus.filePath(QLatin1String(name) + QStringLiteral(".rtf")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << testenv::corpusMissing();
        const QByteArray rtf = file.readAll();
        const RtfDocument read = readRtf(rtf).document;
        // A file without a kept table would make the checks below pass without testing anything.
        ASSERT_FALSE(read.keptTables.isEmpty()) << name;
        QTextDocument document;
        loadRtfIntoDocument(rtf, &document);
        QTextCursor end(&document);
        // The word goes in at the very end, outside the nested tables, since an edit inside one
        // would have to change its source.
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" слово"));
        EXPECT_FALSE(flattensTables(&document)) << name;
        const QByteArray saved = documentToRtf(&document);
        for (const RtfDocument::KeptTable &table : read.keptTables)
            EXPECT_TRUE(saved.contains(table.rtf)) << name << ": " << table.rtf.left(60).toStdString();
        // Equal counts also catch a table written twice, once from its kept source and once from
        // the lines shown in the editor, which the search for the source alone would miss.
        for (const char *word : {"\\nestcell", "\\nestrow", "\\trowd", "\\cellx"})
            EXPECT_EQ(saved.count(word), rtf.count(word)) << name << ' ' << word;
        EXPECT_EQ(readRtf(saved).document.keptTables.size(), read.keptTables.size()) << name;
        EXPECT_FALSE(readRtf(saved).document.head.tables) << name;

        // The two versions are stored one after the other, original first, and the comparison at
        // the end relies on this order. Each file is closed when its turn of the loop ends, so it
        // is complete before the office suite reads it.
        for (const auto &[kind, bytes] : {std::pair("original", rtf), std::pair("saved", saved)}) {
            QFile out(dir.filePath(QLatin1String(name) + QLatin1Char('-') + QLatin1String(kind) + QStringLiteral(".rtf")));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            files << out.fileName();
        }
    }
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The skip stands after all checks that need only this program, so those run on a machine
    // without the suite too.
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed (Debian libreoffice-writer-nogui)";
    const QList<std::pair<qsizetype, qsizetype>> counts = officeTableCounts(soffice, dir, files);
    // Goes by pairs: an even index is the original, the next one its saved form.
    for (qsizetype i = 0; i + 1 < counts.size(); i += 2) {
        // Has to be above zero so that two failed conversions, both -1, do not pass as equal.
        EXPECT_GT(counts.at(i).first, 0) << files.at(i).toStdString();
        EXPECT_EQ(counts.at(i + 1), counts.at(i)) << files.at(i + 1).toStdString();
    }
}

} // namespace
