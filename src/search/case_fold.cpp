/*
 * Folds whole texts and, the other way round, lists what may stand in unfolded text for a folded
 * unit or byte. A search folds its needle once, then looks in the haystack for the sources of the
 * needle's rarest place. The source ranges mirror foldedUnit and foldedUtf8Byte, so the two sides
 * must change together.
 */
#include "search/case_fold.h"

QString foldedCase(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const QChar c : text)
        *to++ = foldedUnit(c.unicode());
    return out;
}

QString unitsFoldingTo(char16_t unit)
{
    QString from(1, QChar(unit));
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0x0430 && unit <= 0x044F)) // a..z, а..я
        from += QChar(char16_t(unit - 0x20));
    else if (unit >= 0x0450 && unit <= 0x045F && unit != 0x0451) // ѐ..џ but ё
        from += QChar(char16_t(unit - 0x50));
    if (unit == 0x0435) // е: also Ё and ё
        from += QStringView(u"\u0401\u0451");
    return from;
}

void foldUtf8(QByteArrayView in, char *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const qsizetype n = in.size();
    // Neighbours are read unfolded, so out must not be in's own buffer: Р (D0 A0) would become D1
    // A0 instead of D1 80.
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(foldedUtf8Byte(i > 0 ? p[i - 1] : 0, p[i], i + 1 < n ? p[i + 1] : 0));
}

QByteArray bytesFoldingTo(unsigned char byte)
{
    QByteArray from(1, char(byte));
    auto add = [&from](int b) { from += char(b); };
    if (byte >= 'a' && byte <= 'z')
        add(byte - 0x20);
    else if (byte >= 0xB0 && byte <= 0xBF) // а..п after 0xD0
        add(byte - 0x20);
    else if (byte >= 0x80 && byte <= 0x8F) // р..я after 0xD1
        add(byte + 0x20);
    else if (byte >= 0x90 && byte <= 0x9F && byte != 0x91) // ѐ..џ after 0xD1
        add(byte - 0x10);
    else if (byte == 0xD1)
        add(0xD0);
    else if (byte == 0xD0)
        add(0xD1);
    // 0xB5 gives four bytes: B5, 95 from the range above, 81 and 91.
    if (byte == 0xB5) { // е: also Ё and ё
        add(0x81);
        add(0x91);
    }
    return from;
}
