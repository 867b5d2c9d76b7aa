#pragma once

#include "formats/fontspec.h"

#include <optional>

// The font of a text written on a picture: name "@" size "@" colour "@" style.
QString textFontToDescription(const FontSpec &font);
// nullopt when a part is missing or a number does not convert.
std::optional<FontSpec> textFontFromDescription(const QString &description);
