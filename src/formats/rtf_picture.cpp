/*
 * Turns the numbers and byte range noted for a picture into a display size and raw bytes, and
 * writes PNG bytes back out as a group. The size comes from the noted fields alone; decoding also
 * needs the group's bytes, because only offsets into them are kept. Both functions are const and
 * cache nothing, so each call decodes afresh.
 */
#include "formats/rtf_picture.h"

#include <algorithm>

bool RtfPicture::isBitmap() const
{
    return type == Type::Png || type == Type::Jpeg || type == Type::Dib || type == Type::Bitmap;
}

QSize RtfPicture::shownTwips() const
{
    // A bitmap's own size is in pixels (15 twips at 96 dpi), a metafile's in 0.01 mm.
    const auto fromOwn = [this](int own) {
        return isBitmap() ? qint64(own) * 15 : qint64(own) * 1440 / 2540;
    };
    // A stated goal wins over the picture's own size: with no goal, 96 pixels give 1440 twips, and
    // a scale of 50 makes that 720.
    const qint64 w = goalWidth > 0 ? goalWidth : fromOwn(std::max(0, width));
    const qint64 h = goalHeight > 0 ? goalHeight : fromOwn(std::max(0, height));
    const auto scaled = [](qint64 twips, int scale) {
        return int(std::clamp<qint64>(twips * (scale > 0 ? scale : 100) / 100, 0, 1'000'000));
    };
    return QSize(scaled(w, scaleX), scaled(h, scaleY));
}

QByteArray RtfPicture::data(QByteArrayView group) const
{
    const qsizetype begin = std::clamp<qsizetype>(dataBegin, 0, group.size());
    // Clamping to begin keeps the length from going negative when the offsets are reversed or past
    // the group.
    const qsizetype end = std::clamp<qsizetype>(dataEnd, begin, group.size());
    if (binary)
        return group.sliced(begin, end - begin).toByteArray();
    QByteArray bytes;
    bytes.reserve((end - begin) / 2);
    int high = -1;
    int depth = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char c = group[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            depth = std::max(0, depth - 1);
        } else if (c == '\\') {
            // A control word among the digits is no data; nor its parameter.
            ++i;
            while (i < end && ((group[i] >= 'a' && group[i] <= 'z') || (group[i] >= 'A' && group[i] <= 'Z')))
                ++i;
            while (i < end && (group[i] == '-' || (group[i] >= '0' && group[i] <= '9')))
                ++i;
            // The loop's own ++i follows, so without this step the character after the word would
            // be lost.
            --i;
        } else if (depth == 0) {
            const int v = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (v < 0)
                continue;
            // Digits pair up across skipped characters; an unpaired last one is dropped.
            if (high < 0) {
                high = v;
            } else {
                bytes.append(char(high * 16 + v));
                high = -1;
            }
        }
    }
    return bytes;
}

QByteArray rtfPngPictureGroup(QByteArrayView png, QSize pixels, QSize twips)
{
    // The line break ends the last parameter, or the first hex digits could be read as part of it.
    QByteArray group = "{\\pict\\pngblip\\picw" + QByteArray::number(pixels.width()) + "\\pich"
                       + QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(twips.width())
                       + "\\pichgoal" + QByteArray::number(twips.height()) + "\r\n";
    group.reserve(group.size() + png.size() * 2 + png.size() / 32 + 4);
    static constexpr char kHex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < png.size(); ++i) {
        const auto b = static_cast<unsigned char>(png[i]);
        group += kHex[b >> 4];
        group += kHex[b & 15];
        if (i % 64 == 63)
            group += "\r\n";
    }
    group += '}';
    return group;
}
