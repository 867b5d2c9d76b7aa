#include "exchange/markdown_text.h"

#include "exchange/text_pictures.h"

#include <vector>

namespace {

enum Style : quint8 { Bold = 1, Italic = 2, Strike = 4 };

struct StyledChar {
    QChar c;
    quint8 style;
    QString markup = {}; // written as it stands instead of c: a picture's link
};
using Line = std::vector<StyledChar>;

// What a reader strips from either end of a line: blanks, tabs, vertical tabs and form feeds.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

bool isEmptyLine(const Line &line) { return line.empty(); }

// Characters that are markup wherever they stand.
bool alwaysEscaped(QChar c)
{
    static const QString kChars = QStringLiteral("\\`*_[]<>&~|");
    return kChars.contains(c);
}

void appendChar(QString &out, const Line &line, size_t i, size_t firstText, size_t endText)
{
    if (!line[i].markup.isEmpty()) {
        out += line[i].markup;
        return;
    }
    const QChar c = line[i].c;
    // Blanks at either end of a line would be dropped by a reader, or indent it into code.
    if (isBlank(c) && (i < firstText || i >= endText)) {
        out += QStringLiteral("&#%1;").arg(c.unicode());
        return;
    }
    if (c.unicode() == 0) {
        out += QChar::ReplacementCharacter;
        return;
    }
    // A reader takes a byte-order mark at the start of the file for no text.
    if (c.unicode() == 0xfeff) {
        out += QStringLiteral("&#65279;");
        return;
    }
    if (alwaysEscaped(c)) {
        out += QLatin1Char('\\');
        out += c;
        return;
    }
    if (i == 0 && (c == QLatin1Char('#') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('='))) {
        out += QLatin1Char('\\');
        out += c;
        return;
    }
    // "1." or "1)" at the start of a line opens a list.
    if ((c == QLatin1Char('.') || c == QLatin1Char(')')) && i > 0) {
        bool digits = true;
        for (size_t k = 0; k < i && digits; ++k)
            digits = line[k].c.isDigit() && line[k].c.unicode() < 128;
        if (digits) {
            out += QLatin1Char('\\');
            out += c;
            return;
        }
    }
    out += c;
}

void appendMarkers(QString &out, quint8 style, bool open)
{
    if (open) {
        if (style & Strike) out += QLatin1String("~~");
        if (style & Bold) out += QLatin1String("**");
        if (style & Italic) out += QLatin1Char('*');
    } else {
        if (style & Italic) out += QLatin1Char('*');
        if (style & Bold) out += QLatin1String("**");
        if (style & Strike) out += QLatin1String("~~");
    }
}

void appendLine(QString &out, Line line)
{
    // Blanks between two characters of one style take it, so that markup spans whole phrases.
    for (size_t i = 0; i < line.size();) {
        if (!isBlank(line[i].c)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size() && isBlank(line[end].c))
            ++end;
        if (i > 0 && end < line.size() && line[i - 1].style == line[end].style) {
            for (size_t k = i; k < end; ++k)
                line[k].style = line[end].style;
        }
        i = end;
    }
    size_t firstText = 0;
    while (firstText < line.size() && isBlank(line[firstText].c))
        ++firstText;
    size_t endText = line.size();
    while (endText > firstText && isBlank(line[endText - 1].c))
        --endText;
    size_t i = 0;
    while (i < line.size()) {
        const quint8 style = line[i].style;
        size_t end = i;
        while (end < line.size() && line[end].style == style)
            ++end;
        appendMarkers(out, style, true);
        for (size_t k = i; k < end; ++k)
            appendChar(out, line, k, firstText, endText);
        appendMarkers(out, style, false);
        i = end;
    }
}

QString markdownOfLines(std::vector<Line> lines)
{
    while (!lines.empty() && isEmptyLine(lines.back()))
        lines.pop_back();
    size_t i = 0;
    while (i < lines.size() && isEmptyLine(lines[i]))
        ++i;
    QString out;
    while (i < lines.size()) {
        appendLine(out, lines[i]);
        size_t next = i + 1;
        while (next < lines.size() && isEmptyLine(lines[next]))
            ++next;
        if (next == lines.size()) {
            out += QLatin1Char('\n');
            break;
        }
        const size_t empty = next - i - 1;
        if (empty == 1) {
            out += QLatin1String("\n\n");
        } else {
            // Hard breaks: one to end the line, one for each empty line after it.
            for (size_t k = 0; k <= empty; ++k)
                out += QLatin1String("\\\n");
        }
        i = next;
    }
    return out;
}

} // namespace

QString markdownOfFormatted(const RtfDocument &document, TextPictures *pictures)
{
    std::vector<Line> lines;
    for (const RtfDocument::Paragraph &p : document.paragraphs) {
        // A paragraph the file ends inside with only kept groups in it ends no line.
        if (!p.ended && p.runs.isEmpty())
            continue;
        lines.emplace_back();
        for (const RtfDocument::Run &run : p.runs) {
            if (run.object && pictures) {
                const QString name = pictures->take(run);
                if (!name.isEmpty())
                    lines.back().push_back({QLatin1Char('!'), 0, QStringLiteral("![](<") + name + QStringLiteral(">)")});
            }
            const quint8 style = (run.format.bold ? Bold : 0) | (run.format.italic ? Italic : 0)
                                 | (run.format.strikeOut ? Strike : 0);
            for (const QChar c : run.text) {
                if (c == QChar::LineSeparator || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                    lines.emplace_back();
                    continue;
                }
                // Blanks carry no style: markup must not start or end on one.
                lines.back().push_back({c, isBlank(c) ? quint8(0) : style});
            }
        }
    }
    return markdownOfLines(std::move(lines));
}

QString markdownOfPlain(const QStringList &plainLines)
{
    std::vector<Line> lines;
    for (const QString &text : plainLines) {
        Line line;
        for (const QChar c : text) {
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                line.push_back({c, 0});
        }
        lines.push_back(std::move(line));
    }
    return markdownOfLines(std::move(lines));
}

QString markdownEscapedInline(const QString &text)
{
    Line line;
    for (const QChar c : text)
        line.push_back({c.isSpace() ? QLatin1Char(' ') : c, 0});
    QString out;
    appendLine(out, line);
    return out;
}
