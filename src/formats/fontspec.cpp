/*
 * Builds a font only when size, style and colour all convert, so a caller never gets a half-filled
 * one; the face is taken unchecked.
 */
#include "formats/fontspec.h"

#include "formats/decimal_text.h"

#include <climits>

std::optional<FontSpec> fontFromParts(const QString &face, const QString &size, const QString &style,
                                      const QString &color)
{
    // The int limits keep the casts below from changing the number.
    const auto sizeValue = decimalValue(size, INT_MIN, INT_MAX);
    const auto styleValue = decimalValue(style, INT_MIN, INT_MAX);
    const auto colorValue = textToColor(color);
    if (!sizeValue || !styleValue || !colorValue)
        return std::nullopt;
    return FontSpec{face, int(*sizeValue), int(*styleValue), *colorValue};
}
