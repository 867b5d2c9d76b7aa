/*
 * Converts fonts and colours between the stored form and Qt's, with style flags as bits and
 * colours as packed numbers.
 */
#include "model/font_convert.h"

QFont toQFont(const FontSpec &spec)
{
    QFont font(spec.face);
    // Qt rejects sizes of zero or less, so the default size stays.
    if (spec.size > 0)
        font.setPointSize(spec.size);
    font.setBold(spec.style & FontSpec::Bold);
    font.setItalic(spec.style & FontSpec::Italic);
    font.setUnderline(spec.style & FontSpec::Underline);
    font.setStrikeOut(spec.style & FontSpec::StrikeOut);
    return font;
}

QColor fontColor(const FontSpec &spec) { return colorValueToQColor(spec.color); }

FontSpec fromQFont(const QFont &font, const QColor &color)
{
    FontSpec spec;
    spec.face = font.family();
    spec.size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    spec.style = (font.bold() ? FontSpec::Bold : 0) | (font.italic() ? FontSpec::Italic : 0)
        | (font.underline() ? FontSpec::Underline : 0) | (font.strikeOut() ? FontSpec::StrikeOut : 0);
    spec.color = QColorToColorValue(color);
    return spec;
}

QColor colorValueToQColor(ColorValue value)
{
    // A value with anything in its top byte is no plain colour and becomes black.
    if (value & 0xFF000000u)
        return QColor(Qt::black);
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColorValue QColorToColorValue(const QColor &color)
{
    // Other colour models are converted first; alpha is dropped.
    const QColor rgb = color.toRgb();
    return ColorValue(rgb.red()) | (ColorValue(rgb.green()) << 8) | (ColorValue(rgb.blue()) << 16);
}
