/*
 * Turns the picture of an RTF object into a QImage and works out how large it is shown. Both entry
 * points go through decode, which chooses by the picture's type: Qt's readers for PNG and JPEG, a
 * rebuilt BMP file for a device-independent bitmap, a row-by-row copy for a device bitmap. Where
 * decoding yields nothing, rtfPictureImage draws a labelled grey box at the size
 * rtfPictureShownSize gives. Nothing is cached between calls.
 */
#include "model/rtf_picture_image.h"

#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace {

using Type = RtfPicture::Type;

// The longest side in pixels, for decoded pictures and placeholders alike; a device bitmap is held
// to it before its image is allocated.
constexpr int kMaxSide = 20000;

void putLe32(QByteArray &bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

// A device-independent bitmap with the file header BMP readers expect before it.
QImage fromDib(const QByteArray &dib)
{
    // Sixteen bytes cover the fields read at offsets 0 and 10. Those further on are read once the
    // header is known to have 40 bytes and to fit in the data.
    if (dib.size() < 16)
        return {};
    const auto *d = reinterpret_cast<const uchar *>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    // Bytes between the header and the pixels, needed for the pixel offset in the file header.
    // With a 40-byte header, 8 bits and no colour count it is 256 * 4 = 1024, so the pixels start
    // at 14 + 40 + 1024 = 1078.
    quint32 palette = 0;
    if (headerSize >= 40) {
        const quint16 bits = qFromLittleEndian<quint16>(d + 14);
        const quint32 compression = qFromLittleEndian<quint32>(d + 16);
        const quint32 used = qFromLittleEndian<quint32>(d + 32);
        palette = (used ? std::min<quint32>(used, 256) : bits <= 8 ? 1u << bits : 0) * 4;
        if (headerSize == 40 && compression == 3)
            palette += 12;  // the bit masks
    } else {
        // The short header keeps its bit count at offset 10 and has three bytes to a colour: 4
        // bits give 16 * 3 = 48.
        const quint16 bits = qFromLittleEndian<quint16>(d + 10);
        palette = bits <= 8 ? (1u << bits) * 3 : 0;
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    putLe32(file, 2, quint32(14 + dib.size()));
    putLe32(file, 10, 14 + headerSize + palette);
    file += dib;
    return QImage::fromData(file, "BMP");
}

// A device bitmap: rows top-down, each of \wbmwidthbytes, in 1, 24 or 32 bits.
QImage fromDeviceBitmap(const RtfPicture &p, const QByteArray &bits)
{
    const int w = p.width;
    const int h = p.height;
    const int stride = p.widthBytes;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || p.planes != 1 || stride <= 0
        || qint64(stride) * h > bits.size())
        return {};
    const auto *d = reinterpret_cast<const uchar *>(bits.constData());
    if (p.bitsPerPixel == 1 && stride * 8 >= w) {
        QImage image(w, h, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // QImage pads its rows to four bytes and the source has its own stride, so the rows are
        // copied one by one; 10 pixels take (10 + 7) / 8 = 2 bytes.
        for (int y = 0; y < h; ++y)
            std::copy_n(d + qint64(y) * stride, (w + 7) / 8, image.scanLine(y));
        return image;
    }
    if ((p.bitsPerPixel == 24 || p.bitsPerPixel == 32) && stride * 8 >= w * p.bitsPerPixel) {
        const int step = p.bitsPerPixel / 8;
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            const uchar *row = d + qint64(y) * stride;
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            // The source bytes run blue, green, red; the fourth byte of a 32-bit pixel is left
            // out.
            for (int x = 0; x < w; ++x)
                out[x] = qRgb(row[x * step + 2], row[x * step + 1], row[x * step]);
        }
        return image;
    }
    return {};
}

QString kindName(Type type)
{
    switch (type) {
    case Type::Wmf: return QStringLiteral("WMF");
    case Type::Emf: return QStringLiteral("EMF");
    case Type::MacPict: return QStringLiteral("PICT");
    case Type::Os2Metafile: return QStringLiteral("OS/2 Metafile");
    case Type::Png: return QStringLiteral("PNG");
    case Type::Jpeg: return QStringLiteral("JPEG");
    case Type::Dib:
    case Type::Bitmap: return QStringLiteral("BMP");
    case Type::Unknown: break;
    }
    return QStringLiteral("?");
}

QImage placeholder(QSize size, Type type)
{
    QImage image(size.boundedTo(QSize(kMaxSide, kMaxSide)).expandedTo(QSize(16, 16)), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setPen(QColor(150, 150, 150));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // The label as large as the box allows, and none in a box too small to read one.
    const int pixels = std::min(14, image.height() - 4);
    if (pixels >= 6) {
        QFont font = painter.font();
        font.setPixelSize(pixels);
        painter.setFont(font);
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(image.rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, kindName(type));
    }
    return image;
}

QImage decode(const RtfObject &object)
{
    // The picture must be set; both callers test that first.
    const RtfPicture &p = *object.picture;
    const QByteArray data = p.data(object.rtf);
    switch (p.type) {
    case Type::Png: return QImage::fromData(data, "PNG");
    case Type::Jpeg: return QImage::fromData(data, "JPEG");
    case Type::Dib: return fromDib(data);
    case Type::Bitmap: return fromDeviceBitmap(p, data);
    default: return {};
    }
}

} // namespace

QSize rtfPictureShownSize(const RtfObject &object)
{
    if (!object.picture)
        return {};
    const QSize twips = object.picture->shownTwips();
    // Fifteen twips make a pixel, rounded to the nearest: 1440 gives 1447 / 15 = 96. A size given
    // in the file spares the decoding.
    if (twips.width() > 0 && twips.height() > 0)
        return QSize(std::clamp((twips.width() + 7) / 15, 1, kMaxSide), std::clamp((twips.height() + 7) / 15, 1, kMaxSide));
    const QImage image = decode(object);
    return image.isNull() ? QSize(100, 100) : image.size().boundedTo(QSize(kMaxSide, kMaxSide));
}

QImage rtfPictureImage(const RtfObject &object)
{
    if (!object.picture)
        return {};
    QImage image = decode(object);
    // A decoded picture is returned with its own pixels, not scaled to the shown size.
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return placeholder(rtfPictureShownSize(object), object.picture->type);
    return image;
}
