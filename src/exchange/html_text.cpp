/*
 * Turns plain and formatted texts into HTML fragments, with their fonts as inline CSS. The two
 * fragment builders append to the caller's string; font styles are first built as CSS and then,
 * like the text itself, pass through the one escaping routine. A font name is thus escaped twice,
 * once for the CSS string and once for the attribute around it. Nothing is kept between calls, and
 * pictures leave through the object the caller hands in.
 */
#include "exchange/html_text.h"

#include "exchange/text_pictures.h"

#include <QUrl>

namespace {

// Judges one whole code point, so surrogate pairs must be joined before the call. A carriage
// return counts as forbidden here; the escaping loop drops it before asking.
bool allowedInHtml(char32_t c)
{
    if (c == '\t' || c == '\n')
        return true;
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
        return false;
    if (c >= 0xfdd0 && c <= 0xfdef)
        return false;
    // The last two code points of every plane are noncharacters. The mask ignores the plane:
    // 0x1FFFE and 0x1FFFF both give 0xFFFE and are refused, while 0x1FFFD gives 0xFFFC and passes.
    return (c & 0xfffe) != 0xfffe;
}

// Quotes with apostrophes and puts a backslash before an apostrophe or backslash, so a face name
// cannot end the CSS string early. The result still needs HTML escaping before it goes into an
// attribute.
QString cssString(const QString &text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('\'');
}

// $00BBGGRR; the system colours and the special values have no fixed RGB and are left to the page.
QString colorCss(ColorValue color)
{
    if (color > 0xffffff)
        return {};
    // Red sits in the lowest byte, so the bytes are taken from the bottom up: 0x00FF8000 becomes
    // #0080ff. The width of 2 with zero fill keeps six digits for dark colours.
    return QStringLiteral("#%1%2%3")
        .arg(color & 0xff, 2, 16, QLatin1Char('0'))
        .arg((color >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((color >> 16) & 0xff, 2, 16, QLatin1Char('0'));
}

QString runCss(const RtfCharFormat &f)
{
    QString css;
    if (!f.face.isEmpty())
        css += QStringLiteral("font-family:") + cssString(f.face) + QLatin1Char(';');
    css += QStringLiteral("font-size:%1pt;").arg(f.pointSize);
    if (f.bold)
        css += QStringLiteral("font-weight:bold;");
    if (f.italic)
        css += QStringLiteral("font-style:italic;");
    // Both decorations have to share one declaration, since a second text-decoration would replace
    // the first.
    if (f.underline || f.strikeOut) {
        css += QStringLiteral("text-decoration:");
        css += f.underline && f.strikeOut ? QStringLiteral("underline line-through")
               : f.underline             ? QStringLiteral("underline")
                                         : QStringLiteral("line-through");
        css += QLatin1Char(';');
    }
    if (f.color.isValid())
        css += QStringLiteral("color:") + f.color.name() + QLatin1Char(';');
    return css;
}

// Null means that no style is needed, as left is the default of a paragraph; the caller then
// leaves the attribute out.
const char *alignmentCss(RtfDocument::Alignment a)
{
    switch (a) {
    case RtfDocument::Alignment::Left: return nullptr;
    case RtfDocument::Alignment::Center: return "center";
    case RtfDocument::Alignment::Right: return "right";
    case RtfDocument::Alignment::Justify: return "justify";
    }
    return nullptr;
}

} // namespace

void appendHtmlEscaped(QString &out, QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '"': out += QLatin1String("&quot;"); continue;
        case '\r': continue;
        default: break;
        }
        // A valid pair is judged as one character and copied or replaced as a whole, so a
        // forbidden one yields a single U+FFFD. The extra step of i passes over the low half.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t u = QChar::surrogateToUcs4(c, text[i + 1]);
            if (allowedInHtml(u)) {
                out += c;
                out += text[i + 1];
            } else {
                out += QChar::ReplacementCharacter;
            }
            ++i;
            continue;
        }
        // A surrogate that gets here has no partner, because complete pairs were handled above.
        if (c.isSurrogate() || !allowedInHtml(c.unicode()))
            out += QChar::ReplacementCharacter;
        else
            out += c;
    }
}

QString htmlEscaped(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    appendHtmlEscaped(out, text);
    return out;
}

// Unlike a run's style, a size of zero or less is left out, as are an empty face and a colour
// without fixed RGB, so the page's own values apply.
QString fontCss(const FontSpec &font)
{
    QString css;
    if (!font.face.isEmpty())
        css += QStringLiteral("font-family:") + cssString(font.face) + QLatin1Char(';');
    if (font.size > 0)
        css += QStringLiteral("font-size:%1pt;").arg(font.size);
    if (font.style & FontSpec::Bold)
        css += QStringLiteral("font-weight:bold;");
    if (font.style & FontSpec::Italic)
        css += QStringLiteral("font-style:italic;");
    const bool under = font.style & FontSpec::Underline;
    const bool strike = font.style & FontSpec::StrikeOut;
    if (under || strike)
        css += QStringLiteral("text-decoration:") + (under ? QStringLiteral("underline ") : QString())
               + (strike ? QStringLiteral("line-through") : QString()) + QLatin1Char(';');
    const QString color = colorCss(font.color);
    if (!color.isEmpty())
        css += QStringLiteral("color:") + color + QLatin1Char(';');
    return css;
}

void appendFormattedHtml(QString &out, const RtfDocument &document, TextPictures *pictures)
{
    out += QLatin1String("<div class=\"formatted\">\n");
    for (const RtfDocument::Paragraph &p : document.paragraphs) {
        out += QLatin1String("<p");
        if (const char *align = alignmentCss(p.alignment))
            out += QLatin1String(" style=\"text-align:") + QLatin1String(align) + QLatin1String("\"");
        out += QLatin1Char('>');
        bool any = false;
        for (const RtfDocument::Run &run : p.runs) {
            if (run.object && pictures) {
                // Taking a picture may give an empty name; then no image is written and the
                // paragraph does not count as filled by it.
                const QString name = pictures->take(run);
                if (!name.isEmpty()) {
                    any = true;
                    out += QLatin1String("<img src=\"")
                           + QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1String("\" alt=\"\">");
                }
            }
            // Checked after the picture, because a run can hold an object and no text.
            if (run.text.isEmpty())
                continue;
            any = true;
            out += QLatin1String("<span style=\"");
            appendHtmlEscaped(out, runCss(run.format));
            out += QLatin1String("\">");
            // A line separator is a break inside the paragraph: two pieces get one break between
            // them, and a separator at the end still gives its break before an empty last piece.
            const QStringList pieces = run.text.split(QChar::LineSeparator);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    out += QLatin1String("<br>");
                appendHtmlEscaped(out, pieces[i]);
            }
            out += QLatin1String("</span>");
        }
        // An empty paragraph is an empty line of the text.
        if (!any)
            out += QLatin1String("<br>");
        out += QLatin1String("</p>\n");
    }
    out += QLatin1String("</div>\n");
}

// Lines are joined with newline characters instead of break elements, so the page's rule for the
// class plain must preserve white space. An empty list gives an empty block.
void appendPlainHtml(QString &out, const QStringList &lines, const FontSpec &font)
{
    out += QLatin1String("<div class=\"plain\" style=\"");
    appendHtmlEscaped(out, fontCss(font));
    out += QLatin1String("\">");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('\n');
        appendHtmlEscaped(out, lines[i]);
    }
    out += QLatin1String("</div>\n");
}
