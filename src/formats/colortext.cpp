/*
 * Translates colours to text and back through one table of names, which both functions scan from
 * the front. Writing picks the first name whose value is equal and falls back to hex; reading
 * tries the names first and then the number forms. Whatever colorToText writes, textToColor turns
 * back into the same value.
 */
#include "formats/colortext.h"

#include <array>

namespace {

struct NamedColor {
    const char *name;
    ColorValue value;
};

// Sets the system mark over the index: sys(15) gives 0x8000000F. Index 25 has no name in the
// table, so 0x80000019 is written as "$80000019".
constexpr ColorValue sys(int index) { return Colors::SystemBase | ColorValue(index); }

// The basic sixteen first, so that a value shared by two names writes the classic one.
constexpr std::array kNamed{
    NamedColor{"clBlack", 0x000000},      NamedColor{"clMaroon", 0x000080},
    NamedColor{"clGreen", 0x008000},      NamedColor{"clOlive", 0x008080},
    NamedColor{"clNavy", 0x800000},       NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x808000},       NamedColor{"clGray", 0x808080},
    NamedColor{"clSilver", 0xC0C0C0},     NamedColor{"clRed", 0x0000FF},
    NamedColor{"clLime", 0x00FF00},       NamedColor{"clYellow", 0x00FFFF},
    NamedColor{"clBlue", 0xFF0000},       NamedColor{"clFuchsia", 0xFF00FF},
    NamedColor{"clAqua", 0xFFFF00},       NamedColor{"clWhite", 0xFFFFFF},
    NamedColor{"clMoneyGreen", 0xC0DCC0}, NamedColor{"clSkyBlue", 0xF0CAA6},
    NamedColor{"clCream", 0xF0FBFF},      NamedColor{"clMedGray", 0xA4A0A0},
    NamedColor{"clNone", Colors::None},   NamedColor{"clDefault", Colors::Default},
    NamedColor{"clScrollBar", sys(0)},    NamedColor{"clBackground", sys(1)},
    NamedColor{"clActiveCaption", sys(2)}, NamedColor{"clInactiveCaption", sys(3)},
    NamedColor{"clMenu", sys(4)},         NamedColor{"clWindow", sys(5)},
    NamedColor{"clWindowFrame", sys(6)},  NamedColor{"clMenuText", sys(7)},
    NamedColor{"clWindowText", sys(8)},   NamedColor{"clCaptionText", sys(9)},
    NamedColor{"clActiveBorder", sys(10)}, NamedColor{"clInactiveBorder", sys(11)},
    NamedColor{"clAppWorkspace", sys(12)}, NamedColor{"clHighlight", sys(13)},
    NamedColor{"clHighlightText", sys(14)}, NamedColor{"clBtnFace", sys(15)},
    NamedColor{"clBtnShadow", sys(16)},   NamedColor{"clGrayText", sys(17)},
    NamedColor{"clBtnText", sys(18)},     NamedColor{"clInactiveCaptionText", sys(19)},
    NamedColor{"clBtnHighlight", sys(20)}, NamedColor{"cl3DDkShadow", sys(21)},
    NamedColor{"cl3DLight", sys(22)},     NamedColor{"clInfoText", sys(23)},
    NamedColor{"clInfoBk", sys(24)},      NamedColor{"clHotLight", sys(26)},
    NamedColor{"clGradientActiveCaption", sys(27)},
    NamedColor{"clGradientInactiveCaption", sys(28)},
    NamedColor{"clMenuHighlight", sys(29)}, NamedColor{"clMenuBar", sys(30)},
};

} // namespace

QString colorToText(ColorValue value)
{
    for (const auto &named : kNamed) {
        if (named.value == value)
            return QString::fromLatin1(named.name);
    }
    // Padding to eight digits keeps the width fixed: 0x123456 becomes "$00123456". Upper-casing
    // touches only this form, as a name has already returned above.
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorValue> textToColor(const QString &text)
{
    const QString t = text.trimmed();
    for (const auto &named : kNamed) {
        // The whole trimmed text must match, so "CLRED" is found, while "clRed2" goes on to the
        // decimal branch and fails there.
        if (t.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    bool ok = false;
    // Signed 64 bits hold both "$FFFFFFFF" and "-1", so the range test below sees the true number
    // before it is narrowed.
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // A colour is a 32-bit value; decimal text may carry the sign of a negative 32-bit number.
    if (!ok || v > 0xFFFFFFFFLL || v < -0x80000000LL)
        return std::nullopt;
    // Narrowing wraps modulo 2^32: "-2147483633" becomes 0x8000000F, which is clBtnFace.
    return ColorValue(quint32(v));
}
