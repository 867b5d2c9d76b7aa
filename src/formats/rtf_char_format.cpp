#include "formats/rtf_char_format.h"

QString RtfCharFormat::cleanFace(const QString &face)
{
    QString clean = face;
    clean.removeIf([](QChar c) {
        return c == QLatin1Char(';') || c.unicode() < 0x20 || c == QChar::LineSeparator
               || c == QChar::ParagraphSeparator;
    });
    return clean.trimmed();
}
