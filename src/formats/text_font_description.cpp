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
    FontSpec font;
    font.face = GetField(description, at, 1);
    bool sizeOk = false;
    bool styleOk = false;
    font.size = GetField(description, at, 2).toInt(&sizeOk);
    const auto color = TextToColor(GetField(description, at, 3));
    font.style = GetField(description, at, 4).toInt(&styleOk);
    if (!sizeOk || !styleOk || !color)
        return std::nullopt;
    font.color = *color;
    return font;
}
