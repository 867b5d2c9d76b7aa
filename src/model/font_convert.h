#pragma once

#include "formats/fontspec.h"

#include <QColor>
#include <QFont>

// A stored font description as a widget font and back; the colour travels beside the QFont.
QFont toQFont(const FontSpec &spec);
QColor fontColor(const FontSpec &spec);
FontSpec fromQFont(const QFont &font, const QColor &color);
// Plain RGB colours only; system and special values map to black, as a stored colour has no palette.
QColor colorValueToQColor(ColorValue value);
ColorValue QColorToColorValue(const QColor &color);
