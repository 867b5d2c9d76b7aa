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
    return FontFromParts(GetField(line, kBar, 2), GetField(line, kBar, 3), GetField(line, kBar, 4),
                         GetField(line, kBar, 5));
}

} // namespace

PlainTextFile ReadPlainTextFile(const QByteArray &bytes)
{
    PlainTextFile file;
    file.lines = SplitTextFileLines(bytes);
    if (const int line = FirstLineNotUtf8(bytes)) {
        file.problem.reason = ReadReason::NotUtf8;
        file.problem.line = line;
    }
    if (file.lines.isEmpty())
        return file;
    const QString first = file.lines.takeFirst();
    if (GetField(first, kBar, 1) == QLatin1String("@&")) {
        file.font = fontFromFormatLine(first);
        file.fontUnreadable = !file.font;
    }
    return file;
}

QByteArray WritePlainTextFile(const FontSpec &font, const QStringList &lines)
{
    const QString format = QLatin1String("@&|") + font.face + kBar + QString::number(font.size) + kBar
        + QString::number(font.style) + kBar + ColorToText(font.color);
    return JoinTextFileLines(QStringList{format} + lines);
}

QByteArray WritePlainTextExport(const QStringList &lines)
{
    return JoinTextFileLines(lines);
}
