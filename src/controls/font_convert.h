#pragma once

#include "formats/fontspec.h"

#include <QColor>
#include <QFont>

// A stored font description as a widget font and back; the colour travels beside the QFont.
QFont ToQFont(const FontSpec &spec);
QColor FontColor(const FontSpec &spec);
FontSpec FromQFont(const QFont &font, const QColor &color);
