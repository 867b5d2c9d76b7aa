/*
 * Converts between RTF bytes and a QTextDocument, with RtfDocument as the step between. Loading
 * parses the bytes and then replays paragraphs and runs through a cursor; saving walks blocks and
 * fragments into paragraphs and runs and then writes them out. The alignment and character format
 * helpers come in pairs, one for each direction, so a property must be handled in both to survive
 * a round trip.
 */
#include "model/rtf_text_document.h"

#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <array>

namespace {

using Alignment = RtfDocument::Alignment;

struct AlignmentFlag {
    Alignment alignment;
    Qt::Alignment flag;
};

constexpr std::array kAlignments{
    AlignmentFlag{Alignment::Left, Qt::AlignLeft},
    AlignmentFlag{Alignment::Center, Qt::AlignHCenter},
    AlignmentFlag{Alignment::Right, Qt::AlignRight},
    AlignmentFlag{Alignment::Justify, Qt::AlignJustify},
};

Qt::Alignment toFlag(Alignment alignment)
{
    for (const AlignmentFlag &a : kAlignments) {
        if (a.alignment == alignment)
            return a.flag;
    }
    return Qt::AlignLeft;
}

Alignment fromFlag(Qt::Alignment flag)
{
    // Drops the vertical bits, which would otherwise travel along in the same flags. When no
    // horizontal bit is left, the result is Left.
    const Qt::Alignment horizontal = flag & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignTrailing)
        return Alignment::Right;
    for (const AlignmentFlag &a : kAlignments) {
        if (horizontal & a.flag)
            return a.alignment;
    }
    return Alignment::Left;
}

QTextCharFormat toCharFormat(const RtfCharFormat &f)
{
    QTextCharFormat c;
    // An empty face is left unset, so the text shows in the document's default font;
    // fromCharFormat later writes that font's family out by name.
    if (!f.face.isEmpty())
        c.setFontFamilies({f.face});
    c.setFontPointSize(f.pointSize);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strikeOut);
    if (f.color.isValid())
        c.setForeground(QColor(f.color.red(), f.color.green(), f.color.blue()));
    return c;
}

RtfCharFormat fromCharFormat(const QTextCharFormat &c, const QFont &defaultFont)
{
    RtfCharFormat f;
    const QStringList families = c.fontFamilies().toStringList();
    f.face = !families.isEmpty() ? families.first() : defaultFont.family();
    // Text without a size of its own reports 0 and takes the default font's. A default font set in
    // pixels reports -1 point, and then 12 is used.
    f.pointSize = c.fontPointSize() > 0 ? c.fontPointSize()
                  : defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF()
                                                  : 12;
    // The run knows only bold or not: DemiBold (600) and heavier count as bold, Medium (500) does
    // not.
    f.bold = c.fontWeight() >= QFont::DemiBold;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    f.strikeOut = c.fontStrikeOut();
    if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush) {
        const QColor color = c.foreground().color().toRgb();
        f.color = RtfColor(color.red(), color.green(), color.blue());
    }
    return f;
}

} // namespace

RtfReadStatus loadRtfIntoDocument(const QByteArray &rtf, QTextDocument *document)
{
    const RtfReadResult result = readRtf(rtf);
    fillTextDocument(result.document, document);
    return result.status;
}

QByteArray documentToRtf(const QTextDocument *document)
{
    return writeRtf(rtfDocumentFromTextDocument(document));
}

void fillTextDocument(const RtfDocument &rtf, QTextDocument *document)
{
    // Switching undo off also empties the undo history, so the user cannot step back into the
    // former content. The previous setting is put back at the end.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfDocument::Paragraph &paragraph : rtf.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(toFlag(paragraph.alignment));
        // A cleared document still holds one empty block. The first paragraph formats that block,
        // as inserting another would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const RtfDocument::Run &run : paragraph.runs)
            cursor.insertText(run.text, toCharFormat(run.format));
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}

RtfDocument rtfDocumentFromTextDocument(const QTextDocument *document)
{
    RtfDocument rtf;
    const QFont defaultFont = document->defaultFont();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        RtfDocument::Paragraph paragraph;
        paragraph.alignment = fromFlag(block.blockFormat().alignment());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);  // pictures have no place in a note's RTF
            if (text.isEmpty())
                continue;
            const RtfCharFormat format = fromCharFormat(fragment.charFormat(), defaultFont);
            // Qt also splits text where only an unkept property differs, such as the background.
            // Neighbours equal in the kept ones are joined, also across a removed picture: "ab",
            // picture, "cd" becomes one run "abcd".
            if (!paragraph.runs.isEmpty() && paragraph.runs.last().format == format)
                paragraph.runs.last().text += text;
            else
                paragraph.runs.append({text, format});
        }
        // A block without text is appended too, without runs, so blank lines are kept.
        rtf.paragraphs.append(paragraph);
    }
    return rtf;
}
