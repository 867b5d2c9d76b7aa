#pragma once

#include <QtGlobal>
#include <array>

// How often a letter turns up in notes, roughly, in thousandths of their letters: mostly Russian.
// The searches look first for the rarest letter of what they look for.
namespace letter_frequency {
// а..п, then р..я.
inline constexpr std::array<int, 32> kCyrillic{80, 16, 45, 17, 30, 85, 9, 16, 74, 12, 35, 44, 32, 67, 110, 28,
                                               47, 55, 63, 26, 3, 10, 5, 14, 7, 4, 1, 19, 17, 3, 6, 20};
}

// A character of UTF-16 text.
constexpr int unitFrequency(char16_t c)
{
    if (c >= 0x0430 && c <= 0x044F)
        return letter_frequency::kCyrillic[c - 0x0430];
    if (c == u' ')
        return 150;
    if ((c >= u'a' && c <= u'z') || c == u',' || c == u'.')
        return 30;
    if (c < 0x80)
        return 5;
    return 2; // capitals, other scripts
}

// A byte of UTF-8 text, where every Russian letter starts with 0xD0 or 0xD1 and its second byte
// names it.
constexpr int byteFrequency(unsigned char b)
{
    // а..п follow 0xD0 as 0xB0..0xBF, р..я follow 0xD1 as 0x80..0x8F.
    if (b == 0xD0 || b == 0xD1)
        return 1000;
    if (b >= 0xB0 && b <= 0xBF)
        return letter_frequency::kCyrillic[b - 0xB0];
    if (b >= 0x80 && b <= 0x8F)
        return letter_frequency::kCyrillic[16 + b - 0x80];
    if (b == ' ')
        return 150;
    if ((b >= 'a' && b <= 'z') || b == ',' || b == '.')
        return 30;
    if (b < 0x80)
        return 5;
    return 2; // capitals, other scripts
}
