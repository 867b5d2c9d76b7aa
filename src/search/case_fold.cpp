#include "search/case_fold.h"

QString foldedCase(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const QChar c : text)
        *to++ = foldedUnit(c.unicode());
    return out;
}

void foldUtf8(QByteArrayView in, char *out)
{
    // Every letter folded is ASCII or a two-byte character led by 0xD0 or 0xD1; those lead bytes
    // never continue another character, so the pair is found wherever it stands.
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const unsigned char *const end = p + in.size();
    auto *o = reinterpret_cast<unsigned char *>(out);
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b >= 'A' && b <= 'Z' ? b + 0x20 : b;
            ++p;
            continue;
        }
        if ((b == 0xD0 || b == 0xD1) && p + 1 < end && (p[1] & 0xC0) == 0x80) {
            const unsigned char c = p[1];
            unsigned char lead = b;
            unsigned char next = c;
            if ((b == 0xD0 && c == 0x81) || (b == 0xD1 && c == 0x91)) { // Ё, ё
                lead = 0xD0;
                next = 0xB5;
            } else if (b == 0xD0 && c < 0x90) { // Ѐ..Џ
                lead = 0xD1;
                next = c + 0x10;
            } else if (b == 0xD0 && c < 0xA0) { // А..П
                next = c + 0x20;
            } else if (b == 0xD0 && c < 0xB0) { // Р..Я
                lead = 0xD1;
                next = c - 0x20;
            }
            o[0] = lead;
            o[1] = next;
            o += 2;
            p += 2;
            continue;
        }
        *o++ = b;
        ++p;
    }
}
