/*
 * Checks the way between RTF and QTextDocument in both directions. loadRtfIntoDocument fills a
 * document and reports damage, documentToRtf writes one out, and rtfDocumentFromTextDocument gives
 * a model in which two documents can be compared. The tests look at single character formats, at
 * the undo history after loading, at a full round trip, and at a folder of RTF files whose loaded
 * text must match what rtfToPlainText finds.
 */
#include "model/rtf_text_document.h"

#include "formats/rtf_plain_text.h"

#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QTextCharFormat charFormatAt(QTextDocument &document, int position)
{
    QTextCursor cursor(&document);
    // For position 4 the cursor goes to 5, so that charFormat describes the fifth character.
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat();
}

TEST(RtfTextDocumentTest, LoadsRunsAsCharacterFormats)
{
    // The first five letters of the word add one property at a time: plain, bold, italic,
    // underline, strike-out. Then \plain clears them before the sixth, which gets the second font,
    // a new size and red. RTF sizes are half points, so \fs20 is 10 points and \fs40 is 20.
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}"
                         "{\\f1\\fnil\\fcharset204 Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                         "\\viewkind4\\uc1\\pard\\qc\\f0\\fs20 \\'cf\\b\\'f0\\i\\'e8\\ul\\'e2\\strike\\'e5\\plain"
                         "\\f1\\fs40\\cf1\\'f2\\line x\\par\r\n\\pard\\par\r\n}\0");
    QTextDocument document;
    EXPECT_FALSE(loadRtfIntoDocument(rtf, &document).damaged);

    // The closing \par ends the second paragraph and must not open a third. \line stays inside the
    // first one as U+2028.
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.firstBlock().text().toStdString(), "Привет\u2028x");
    // The alignment value may also carry vertical flags, so just the horizontal part is compared.
    EXPECT_EQ(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(document.lastBlock().text(), QString());

    const QTextCharFormat plain = charFormatAt(document, 0);
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(plain.fontPointSize(), 10);
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    // Text without a colour must carry no colour property at all, rather than an explicit black.
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));

    // Position 4 is the letter where all four properties have piled up, and position 5 the first
    // one after \plain.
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
    ASSERT_TRUE(document.isUndoAvailable());

    // Both groups are left open, so the input is damaged, yet the text read so far is kept. The
    // space after \b just ends the control word, hence "newtext" without a gap.
    const RtfReadStatus status = loadRtfIntoDocument("{\\rtf1 new{\\b text", &document);
    EXPECT_TRUE(status.damaged);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("newtext"));
    EXPECT_FALSE(document.isUndoAvailable());
    // Clearing the history must not leave undo switched off for later edits.
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

// What the editor holds is saved and comes back the same, format by format.
TEST(RtfTextDocumentTest, SavedDocumentLoadsBackTheSame)
{
    QTextDocument document;
    // The first text has no format of its own, so the saved note must take face and size from this
    // default font.
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 11));
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("default font "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0x12, 0x34, 0x56));
    cursor.insertText(QStringLiteral("жирный "), bold);
    QTextCharFormat styled;
    styled.setFontFamilies({QStringLiteral("Liberation Serif")});
    // RTF can hold this as 31 half points, so nothing is lost by rounding.
    styled.setFontPointSize(15.5);
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setFontStrikeOut(true);
    // Covers what needs care in RTF: scripts outside one code page, an emoji made of two UTF-16
    // units, a tab, and the braces and backslash that are RTF's own syntax.
    cursor.insertText(QStringLiteral("Καλημέρα 中文 😀 {\\}\tend"), styled);
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("second line"));
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("right"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertImage(QStringLiteral("picture"));  // an object the note cannot keep
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    cursor.insertBlock(justified);

    const QByteArray rtf = documentToRtf(&document);
    QTextDocument loaded;
    EXPECT_FALSE(loadRtfIntoDocument(rtf, &loaded).damaged);

    // Compares the models, which hold formats and alignment; the raw text is compared separately
    // below.
    EXPECT_EQ(rtfDocumentFromTextDocument(&loaded), rtfDocumentFromTextDocument(&document)) << rtf.toStdString();
    QString withoutPicture = document.toRawText();
    // An image stands in the raw text as one object replacement character, which the loaded
    // document lacks.
    withoutPicture.remove(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(loaded.toRawText().toStdString(), withoutPicture.toStdString());
    EXPECT_EQ(loaded.blockCount(), 4);

    const RtfDocument model = rtfDocumentFromTextDocument(&document);
    // Must stop the test on a wrong count, since the lines below index up to paragraph 3.
    ASSERT_EQ(model.paragraphs.size(), 4);
    EXPECT_EQ(model.paragraphs[0].runs[0].format.face.toStdString(), "Liberation Sans");
    EXPECT_EQ(model.paragraphs[0].runs[0].format.pointSize, 11);
    EXPECT_EQ(model.paragraphs[1].alignment, RtfDocument::Alignment::Right);
    // The paragraph that held just the picture stays as an empty one, so the later paragraph keeps
    // its place.
    EXPECT_TRUE(model.paragraphs[2].runs.isEmpty());
    EXPECT_EQ(model.paragraphs[3].alignment, RtfDocument::Alignment::Justify);
}

// Every note from another program opens in the editor with the text the search sees.
TEST(RtfTextDocumentTest, CorpusFilesLoadWithTheirText)
{
    const QDir dir(testenv::corpusPath(QStringLiteral("rtf/files")));
    const QStringList names = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // Without files the loop would check nothing and the test would still pass.
    ASSERT_FALSE(names.isEmpty()) << testenv::corpusMissing();
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray rtf = file.readAll();
        QTextDocument document;
        // The damage status is left aside here, as this test is about the text alone.
        loadRtfIntoDocument(rtf, &document);
        QString text = document.toRawText();
        // Raw text marks paragraphs with U+2029 and line breaks with U+2028, while the plain text
        // has "\n" for both. Raw text is used because toPlainText would also turn no-break spaces
        // into ordinary ones.
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
        QString plain = rtfToPlainText(rtf).text;
        // A document has no separator after its last paragraph, so one closing newline is dropped:
        // "a\nb\n" becomes "a\nb". Any further newline stays and has to match an empty paragraph.
        plain.chop(plain.endsWith(QLatin1Char('\n')) ? 1 : 0);
        EXPECT_EQ(text.toStdString(), plain.toStdString()) << name.toStdString();
    }
}

} // namespace
