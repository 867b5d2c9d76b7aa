#include "formats/text_font_description.h"

#include "formats/field.h"

QString TextFontToDescription(const FontSpec &font)
{
    return font.face + QLatin1Char('@') + QString::number(font.size) + QLatin1Char('@')
        + ColorToText(font.color) + QLatin1Char('@') + QString::number(font.style);
}

std::optional<FontSpec> TextFontFromDescription(const QString &description)
{
    const QChar at(QLatin1Char('@'));
    if (description.count(at) < 3)
        return std::nullopt;
    return FontFromParts(GetField(description, at, 1), GetField(description, at, 2),
                         GetField(description, at, 4), GetField(description, at, 3));
}
