#pragma once

#include "formats/colortext.h"

#include <QString>
#include <optional>

// A font as the files describe it; it becomes a QFont only in the widgets.
struct FontSpec {
    enum Style { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    QString face;
    int size = 10;
    int style = 0;
    ColorValue color = Colors::Black;

    bool operator==(const FontSpec &) const = default;
};

// A font from the texts of its four parts, as every file stores them; nullopt when the size, the
// style or the colour does not convert.
std::optional<FontSpec> fontFromParts(const QString &face, const QString &size, const QString &style,
                                      const QString &color);
