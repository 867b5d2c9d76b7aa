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

// The units whose folding is unit: unit itself and at most three more.
QString unitsFoldingTo(char16_t unit);

// The same folding on UTF-8 bytes, byte for byte: every character it changes is as long before
// as after, and is ASCII or two bytes led by 0xD0 or 0xD1, which never continue another
// character. So a byte's folding depends only on its neighbours (0 past either end), and the
// folded bytes hold, at the same places, the folding of whatever text the bytes decode to,
// invalid bytes around it or not.
constexpr unsigned char foldedUtf8Byte(unsigned char before, unsigned char byte, unsigned char after)
{
    if (byte >= 'A' && byte <= 'Z')
        return byte + 0x20;
    if (before == 0xD0 && byte >= 0x80 && byte < 0xB0) {
        if (byte == 0x81) // Ё
            return 0xB5;
        if (byte < 0x90) // Ѐ..Џ
            return byte + 0x10;
        return byte < 0xA0 ? byte + 0x20 : byte - 0x20; // А..П, Р..Я
    }
    if (before == 0xD1 && byte == 0x91) // ё
        return 0xB5;
    // The lead byte of the characters above moves to where their small letters are led from.
    if (byte == 0xD0 && ((after >= 0x80 && after < 0x90 && after != 0x81) || (after >= 0xA0 && after < 0xB0)))
        return 0xD1;
    if (byte == 0xD1 && after == 0x91)
        return 0xD0;
    return byte;
}

// Into out, as many bytes as in.
void foldUtf8(QByteArrayView in, char *out);

// The bytes whose folding may be byte, whatever stands around them: byte itself and at most
// three more.
QByteArray bytesFoldingTo(unsigned char byte);
