#pragma once

#include <QString>
#include <optional>

// Colours as the classic 32-bit value $00BBGGRR. The high byte marks the special values:
// 0x80 system colours (the low byte is the system index), clNone and clDefault.
using ColorValue = quint32;

namespace Colors {
constexpr ColorValue Black = 0x000000;
constexpr ColorValue None = 0x1FFFFFFF;
constexpr ColorValue Default = 0x20000000;
constexpr ColorValue SystemBase = 0x80000000;
}

// The colour's identifier ("clBlack") when it has one, otherwise "$" and eight upper-case hex digits.
QString colorToText(ColorValue value);
// Accepts identifiers (any letter case), "$" hex, "0x" hex and decimal; nullopt for anything else.
std::optional<ColorValue> textToColor(const QString &text);
