/*
 * Builds a whole BMP file in memory. The search for a transparent pixel settles depth, header
 * length and compression field together; all sizes follow from these, so the buffer is allocated
 * once and then filled at fixed offsets.
 */
#include "pictures/bmp_writer.h"

#include <QtEndian>

namespace {

constexpr qint64 kFileHeader = 14;
constexpr quint32 kRgb = 0;
constexpr quint32 kBitFields = 3;

void put16(QByteArray &out, qint64 at, quint16 v) { qToLittleEndian(v, out.data() + at); }
void put32(QByteArray &out, qint64 at, quint32 v) { qToLittleEndian(v, out.data() + at); }

bool hasTransparentPixel(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    // One known layout lets the rows be read as QRgb whatever format the picture came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *s = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(s[x]) != 255)
                return true;
        }
    }
    return false;
}

} // namespace

QByteArray writeBmpImage(const QImage &image)
{
    if (image.isNull())
        return {};
    // An alpha channel alone isn't enough: a fully opaque picture is still written with 24 bits.
    const bool alpha = hasTransparentPixel(image);
    const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const qint64 w = src.width();
    const qint64 hgt = src.height();
    const int bits = alpha ? 32 : 24;
    const qint64 infoSize = alpha ? 108 : 40;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // * 4 = 16 bytes for 15 of data.
    const qint64 stride = (w * bits + 31) / 32 * 4;
    const qint64 offBits = kFileHeader + infoSize;
    const qint64 total = offBits + stride * hgt;
    // The zero fill also supplies the row padding and the header fields that are not set below.
    QByteArray out(total, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, quint32(total));
    put32(out, 10, quint32(offBits));
    put32(out, 14, quint32(infoSize));
    put32(out, 18, quint32(w));
    put32(out, 22, quint32(hgt));
    put16(out, 26, 1);
    put16(out, 28, quint16(bits));
    put32(out, 30, alpha ? kBitFields : kRgb);
    put32(out, 34, quint32(stride * hgt));
    if (alpha) {
        // The masks describe QRgb as stored little-endian: blue first, alpha last.
        put32(out, 54, 0x00FF0000u);
        put32(out, 58, 0x0000FF00u);
        put32(out, 62, 0x000000FFu);
        put32(out, 66, 0xFF000000u);
        put32(out, 70, 0x73524742u); // 'sRGB'
    }
    auto *base = reinterpret_cast<uchar *>(out.data()) + offBits;
    for (qint64 y = 0; y < hgt; ++y) {
        const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(int(y)));
        // A positive height in the header means bottom-up rows, so row 0 goes last in the file.
        uchar *d = base + (hgt - 1 - y) * stride;
        if (alpha) {
            for (qint64 x = 0; x < w; ++x)
                qToLittleEndian(quint32(s[x]), d + 4 * x);
        } else {
            for (qint64 x = 0; x < w; ++x, d += 3) {
                d[0] = uchar(qBlue(s[x]));
                d[1] = uchar(qGreen(s[x]));
                d[2] = uchar(qRed(s[x]));
            }
        }
    }
    return out;
}
