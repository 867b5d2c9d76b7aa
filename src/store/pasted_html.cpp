/*
 * Has Qt parse the HTML into one document, then builds a second from its blocks and text pieces.
 * Formatting is copied by choice, not removed: whatever keptFormat() does not set is lost.
 */
#include "store/pasted_html.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>

namespace {

// The steps of HTML's relative sizes (small, large, the headings), as Qt's own layout scales them.
constexpr std::array<qreal, 7> kSizeSteps = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};

QTextCharFormat keptFormat(const QTextCharFormat &from, const QFont &baseFont)
{
    QTextCharFormat kept;
    if (from.hasProperty(QTextFormat::FontWeight) && from.fontWeight() >= QFont::DemiBold)
        kept.setFontWeight(QFont::Bold);
    if (from.fontItalic())
        kept.setFontItalic(true);
    if (from.fontUnderline())
        kept.setFontUnderline(true);
    if (from.fontStrikeOut())
        kept.setFontStrikeOut(true);
    if (from.hasProperty(QTextFormat::ForegroundBrush) && from.foreground().style() != Qt::NoBrush)
        kept.setForeground(from.foreground().color());
    // An absolute size wins over a relative one; zero means none was found, and the text then
    // carries no size of its own.
    qreal points = 0;
    if (from.hasProperty(QTextFormat::FontPointSize))
        points = from.fontPointSize();
    else if (from.hasProperty(QTextFormat::FontPixelSize))
        points = from.intProperty(QTextFormat::FontPixelSize) * 0.75;  // CSS pixels at 96 per inch
    else if (from.hasProperty(QTextFormat::FontSizeAdjustment) && baseFont.pointSizeF() > 0) {
        // Adjustment 0 lands on index 2, factor 1.0. With a 10 point base, +1 gives index 3 and 12
        // points; steps beyond the table are clamped to its ends.
        const int step = std::clamp(from.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, int(kSizeSteps.size()) - 1);
        points = baseFont.pointSizeF() * kSizeSteps[size_t(step)];
    }
    // 13 pixels make 9.75 points, or 19.5 half points, rounded to 20 and stored as 10 points.
    if (points > 0)
        kept.setFontPointSize(qRound(points * 2) / 2.0);  // RTF sizes are half points
    return kept;
}

} // namespace

QTextDocumentFragment simplifiedHtml(const QString &html, const QFont &baseFont)
{
    QTextDocument source;
    source.setHtml(html);
    QTextDocument target;
    QTextCursor out(&target);
    bool first = true;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        // A new document already has one empty block, which takes the first paragraph; inserting
        // another would put a blank line on top.
        if (!first)
            out.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (piece.charFormat().isImageFormat())
                continue;
            QString text = piece.text();
            text.remove(QChar::ObjectReplacementCharacter);
            if (!text.isEmpty())
                out.insertText(text, keptFormat(piece.charFormat(), baseFont));
        }
    }
    return QTextDocumentFragment(&target);
}
