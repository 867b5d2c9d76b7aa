/*
 * Splits a text node's file into its format line and its text, and joins them again for writing.
 * The format line goes through the shared field and font converters, so one bad part discards the
 * font but keeps the text.
 */
#include "formats/plain_text_file.h"

#include "formats/colortext.h"
#include "formats/decimal_text.h"
#include "formats/field.h"
#include "formats/text_file_lines.h"

#include <climits>

namespace {

const QChar kBar(QLatin1Char('|'));

std::optional<FontSpec> fontFromFormatLine(const QString &line)
{
    return fontFromParts(getField(line, kBar, 2), getField(line, kBar, 3), getField(line, kBar, 4),
                         getField(line, kBar, 5));
}

} // namespace

PlainTextFile readPlainTextFile(const QByteArray &bytes)
{
    PlainTextFile file;
    file.lines = splitTextFileLines(bytes);
    if (const int line = firstLineNotUtf8(bytes)) {
        file.problem.reason = ReadReason::NotUtf8;
        file.problem.line = line;
    }
    if (file.lines.isEmpty())
        return file;
    const QString first = file.lines.takeFirst();
    // A bare "@&" also passes, being every one of its own fields, and then fails as a size, which
    // sets fontUnreadable.
    if (getField(first, kBar, 1) == QLatin1String("@&")) {
        file.font = fontFromFormatLine(first);
        file.fontUnreadable = !file.font;
    }
    return file;
}

QByteArray writePlainTextFile(const FontSpec &font, const QStringList &lines)
{
    const QString format = QLatin1String("@&|") + font.face + kBar + QString::number(font.size) + kBar
        + QString::number(font.style) + kBar + colorToText(font.color);
    return joinTextFileLines(QStringList{format} + lines);
}

QByteArray writePlainTextExport(const QStringList &lines)
{
    // No format line goes in front, so readPlainTextFile would take the first text line out.
    return joinTextFileLines(lines);
}
