/*
 * Writes a font as one text with its parts separated by "@" and reads it back; both directions
 * rely on the same order of parts.
 */
#include "formats/text_font_description.h"

#include "formats/field.h"

QString textFontToDescription(const FontSpec &font)
{
    return font.face + QLatin1Char('@') + QString::number(font.size) + QLatin1Char('@')
        + colorToText(font.color) + QLatin1Char('@') + QString::number(font.style);
}

std::optional<FontSpec> textFontFromDescription(const QString &description)
{
    const QChar at(QLatin1Char('@'));
    if (description.count(at) < 3)
        return std::nullopt;
    // Colour is the third part of the text and style the fourth, yet fontFromParts takes style
    // first.
    return fontFromParts(getField(description, at, 1), getField(description, at, 2),
                         getField(description, at, 4), getField(description, at, 3));
}
