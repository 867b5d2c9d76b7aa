/*
 * Cleans font names for use in a font table and writes colours as hex text.
 */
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

QString RtfColor::name() const
{
    // Padded to six digits: red 0, green 128 and blue 255 give #0080ff.
    return QStringLiteral("#%1").arg((m_red << 16) | (m_green << 8) | m_blue, 6, 16, QLatin1Char('0'));
}
