#pragma once

#include "formats/fontspec.h"

#include <optional>

// The font of a text written on a picture: name "@" size "@" colour "@" style.
QString TextFontToDescription(const FontSpec &font);
// nullopt when a part is missing or a number does not convert.
std::optional<FontSpec> TextFontFromDescription(const QString &description);
