#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// How a search compares texts: exactly, or with the case of Latin and Cyrillic letters folded and
// "ё" taken for "е", as a user typing in small letters and without "ё" expects. Other letters
// compare exactly.
enum class CaseMatch { Exact, Folded };

// A–Z and the Cyrillic capitals to their small letters, "ё" and "Ё" to "е"; any other unit as it is.
constexpr char16_t foldedUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    if (c == 0x0401 || c == 0x0451) // Ё, ё
        return 0x0435;          // е
    if (c >= 0x0410 && c <= 0x042F) // А..Я
        return char16_t(c + 0x20);
    if (c >= 0x0400 && c <= 0x040F) // Ѐ..Џ
        return char16_t(c + 0x50);
    return c;
}

// Unit for unit, so that a place in the result is the same place in text.
QString foldedCase(QStringView text);

// The same folding on UTF-8 bytes, into out (as many bytes as in): every character it changes is
// as long before as after, so out holds, at the same places, the folding of whatever text the
// bytes decode to, invalid bytes around it or not.
void foldUtf8(QByteArrayView in, char *out);
