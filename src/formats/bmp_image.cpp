/*
 * Decodes an uncompressed or bit-field BMP from untrusted-length bytes into 32-bit pixels, top row
 * first, with alpha in the high byte. Both entry points go through measure, which has readHeader
 * check the sizes and place the palette and pixel rows inside the data; measuring stops there.
 * Reading goes on to allocate the pixels and picks one of three row decoders by bit depth. The
 * decoders do no bounds checks of their own and rely on the Header that readHeader has accepted.
 * Problems come back as a reason in the result.
 */
#include "formats/bmp_image.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <new>

namespace {

constexpr qint64 kFileHeader = 14;
constexpr quint32 kRgb = 0;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;

// These readers put no alignment demand on the pointer, which matters because the info header
// starts at byte 14.
quint16 u16(const uchar *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
qint32 i32(const uchar *p) { return qFromLittleEndian<qint32>(p); }

// One colour field of a bit-field pixel, scaled to eight bits.
struct Field {
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0;

    explicit Field(quint32 m) : mask(m)
    {
        if (m) {
            // For mask 0x7C00 the shift is 10 and max is 31.
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    quint32 take(quint32 v) const
    {
        // An absent field has max 0, and the division below would be by zero.
        if (!mask)
            return 0;
        // Scales with rounding: a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132, and 31 gives
        // 255. The product needs 64 bits because a mask may be up to 32 bits wide.
        return quint32(((quint64(v & mask) >> shift) * 255 + max / 2) / max);
    }
};

struct Header {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bits = 0;
    quint32 compression = kRgb;
    std::array<quint32, 4> masks{}; // red, green, blue, alpha
    bool masksGiven = false;
    qint64 paletteStart = 0;
    qint64 paletteEntries = 0;
    int paletteEntrySize = 4;
    qint64 pixelStart = 0;
    qint64 stride = 0;
};

BmpImage failure(ReadReason why)
{
    BmpImage r;
    r.problem.reason = why;
    return r;
}

// Reads the headers and places the palette and the pixel rows; returns why that failed, or None.
ReadReason readHeader(QByteArrayView data, Header &h, qint64 &implied, qint64 maxPixels)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qint64 n = data.size();
    // Covers the file header and the four bytes of info header size, which are read before the
    // full header length can be checked.
    if (n < kFileHeader + 4)
        return ReadReason::BmpHeaderTruncated;
    if (p[0] != 'B' || p[1] != 'M')
        return ReadReason::NotBmp;
    const qint64 offBits = u32(p + 10);
    const qint64 infoSize = u32(p + 14);
    if (infoSize != 12 && (infoSize < 40 || infoSize > 124))
        return ReadReason::BmpHeaderUnsupported;
    if (kFileHeader + infoSize > n)
        return ReadReason::BmpHeaderTruncated;
    const uchar *info = p + kFileHeader;
    qint64 clrUsed = 0;
    if (infoSize == 12) {
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        h.bits = u16(info + 10);
        h.paletteEntrySize = 3;
    } else {
        h.width = i32(info + 4);
        h.height = i32(info + 8);
        h.bits = u16(info + 14);
        h.compression = u32(info + 16);
        clrUsed = u32(info + 32);
        // A negative height marks rows stored top-down. The field is 64 bits wide, so even the
        // lowest 32-bit value can be negated.
        if (h.height < 0) {
            h.topDown = true;
            h.height = -h.height;
        }
    }
    // From here on both sides are at least 1 and at most 2^31, so their 64-bit product cannot
    // overflow and the stride below is never zero.
    if (h.width <= 0 || h.height <= 0)
        return ReadReason::BmpBadSize;
    // One bit a pixel in the file is four bytes in memory: the length fields alone do not bound it.
    if (h.width * h.height > maxPixels)
        return ReadReason::PictureTooLarge;
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return ReadReason::BmpBitCountUnsupported;
    qint64 headersEnd = kFileHeader + infoSize;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        if (h.bits != 16 && h.bits != 32)
            return ReadReason::BmpCompressionUnsupported;
        const int count = h.compression == kAlphaBitFields ? 4 : 3;
        // Headers of 52 bytes and more hold three masks inside them, those of 56 and more hold
        // four. With a 40-byte header, offset 40 is the first byte after it, so one pointer serves
        // both layouts.
        const int inHeader = infoSize >= 56 ? 4 : infoSize >= 52 ? 3 : 0;
        const uchar *m = info + 40;
        if (inHeader == 0) {
            // The masks follow a short info header.
            if (headersEnd + 4 * count > n)
                return ReadReason::BmpHeaderTruncated;
            headersEnd += 4 * count;
        }
        for (int i = 0; i < (inHeader ? inHeader : count); ++i)
            h.masks[size_t(i)] = u32(m + 4 * i);
        h.masksGiven = true;
    } else if (h.compression != kRgb) {
        return ReadReason::BmpCompressionUnsupported;
    } else if (h.bits == 16) {
        // Without given masks, 16-bit pixels are read as five bits each of red, green and blue,
        // with the top bit unused.
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (h.bits == 32) {
        h.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    }
    h.paletteStart = headersEnd;
    if (h.bits <= 8) {
        const qint64 full = qint64(1) << h.bits;
        // A count of zero, or one not below the full palette, means the full palette: at 8 bits,
        // 16 gives 16 entries, while 0 or 300 gives 256.
        h.paletteEntries = clrUsed > 0 && clrUsed < full ? clrUsed : full;
        headersEnd += h.paletteEntries * h.paletteEntrySize;
    }
    // Rows are padded to whole four-byte words: 3 pixels of 24 bits are 72 bits, which take 12
    // bytes.
    h.stride = (h.width * h.bits + 31) / 32 * 4;
    // The pixels start at the file header's offset when that is sound; a palette cut short by
    // the offset loses its last entries.
    h.pixelStart = headersEnd;
    // The offset is compared with n before it is subtracted, and the height is tested by division,
    // so no product can overflow. An offset that fails leaves the pixels directly after the
    // headers and palette.
    if (offBits >= h.paletteStart && offBits <= n && h.height <= (n - offBits) / h.stride) {
        h.pixelStart = offBits;
        // With the palette at 54 and the pixels at 118, (118 - 54) / 4 leaves 16 entries. This
        // also keeps palette reads in front of the pixels.
        if (h.bits <= 8)
            h.paletteEntries = std::min(h.paletteEntries, (offBits - h.paletteStart) / h.paletteEntrySize);
    }
    // Passing this test means that the palette and all rows lie within the data; the decoders
    // depend on it.
    if (h.pixelStart > n || h.height > (n - h.pixelStart) / h.stride)
        return ReadReason::BmpPixelsTruncated;
    implied = h.pixelStart + h.stride * h.height;
    return ReadReason::None;
}

void decodeRows24(const uchar *pixels, const Header &h, quint32 *image)
{
    for (qint64 y = 0; y < h.height; ++y) {
        // Bottom-up files store the last row first, so output row 0 comes from stored row height -
        // 1.
        const uchar *s = pixels + (h.topDown ? y : h.height - 1 - y) * h.stride;
        quint32 *d = image + y * h.width;
        qint64 x = 0;
        // Four pixels from three little-endian words: B G R B | G R B G | R B G R.
        for (; x + 4 <= h.width; x += 4, s += 12) {
            const quint32 a = u32(s), b = u32(s + 4), c = u32(s + 8);
            // The top byte of a is the next pixel's blue; the OR with 0xFF000000 overwrites it
            // with full alpha, so it needs no masking.
            d[x] = 0xFF000000u | a;
            d[x + 1] = 0xFF000000u | a >> 24 | b << 8;
            d[x + 2] = 0xFF000000u | b >> 16 | c << 16;
            d[x + 3] = 0xFF000000u | c >> 8;
        }
        // The last one to three pixels are read byte by byte, since a whole group of 12 bytes
        // could run past the row.
        for (; x < h.width; ++x, s += 3)
            d[x] = 0xFF000000u | quint32(s[2]) << 16 | quint32(s[1]) << 8 | s[0];
    }
}

void decodeRowsPalette(const uchar *pixels, const uchar *palette, const Header &h, quint32 *image)
{
    std::array<quint32, 256> colors;
    // A pixel may index past a short palette; such entries stay opaque black, and the 256 slots
    // cover any 8-bit index.
    colors.fill(0xFF000000u);
    for (qint64 i = 0; i < h.paletteEntries; ++i) {
        const uchar *e = palette + i * h.paletteEntrySize;
        colors[size_t(i)] = 0xFF000000u | quint32(e[2]) << 16 | quint32(e[1]) << 8 | e[0];
    }
    const int bits = h.bits;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    for (qint64 y = 0; y < h.height; ++y) {
        const uchar *s = pixels + (h.topDown ? y : h.height - 1 - y) * h.stride;
        quint32 *d = image + y * h.width;
        for (qint64 x = 0; x < h.width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - bits * int(x % perByte + 1);
            d[x] = colors[size_t((s[x / perByte] >> shift) & mask)];
        }
    }
}

// 16 and 32 bits through their colour fields; true when a pixel has a non-zero alpha field.
bool decodeRowsFields(const uchar *pixels, const Header &h, quint32 *image)
{
    const Field r(h.masks[0]), g(h.masks[1]), b(h.masks[2]);
    // Without an alpha mask a 32-bit pixel's fourth byte may still carry alpha.
    const Field a(h.masks[3] ? h.masks[3] : h.bits == 32 && !h.masksGiven ? 0xFF000000u : 0u);
    bool alphaSeen = false;
    // With these masks a stored pixel already has the output layout, so words are copied without
    // taking the fields apart.
    const bool plain32 = h.bits == 32 && h.masks[0] == 0xFF0000u && h.masks[1] == 0xFF00u
        && h.masks[2] == 0xFFu && (a.mask == 0 || a.mask == 0xFF000000u);
    if (plain32) {
        // When the file gives masks but none for alpha, the fourth byte is cleared, so it cannot
        // count as alpha below.
        const quint32 keep = a.mask ? 0xFFFFFFFFu : 0x00FFFFFFu;
        quint32 seen = 0;
        for (qint64 y = 0; y < h.height; ++y) {
            const uchar *s = pixels + (h.topDown ? y : h.height - 1 - y) * h.stride;
            quint32 *d = image + y * h.width;
            for (qint64 x = 0; x < h.width; ++x) {
                const quint32 v = u32(s + 4 * x) & keep;
                seen |= v;
                d[x] = v;
            }
        }
        return (seen & 0xFF000000u) != 0;
    }
    for (qint64 y = 0; y < h.height; ++y) {
        const uchar *s = pixels + (h.topDown ? y : h.height - 1 - y) * h.stride;
        quint32 *d = image + y * h.width;
        for (qint64 x = 0; x < h.width; ++x) {
            const quint32 v = h.bits == 16 ? u16(s + 2 * x) : u32(s + 4 * x);
            const quint32 alpha = a.take(v);
            alphaSeen |= alpha != 0;
            d[x] = alpha << 24 | r.take(v) << 16 | g.take(v) << 8 | b.take(v);
        }
    }
    return alphaSeen;
}

void makeOpaque(quint32 *image, qint64 pixels)
{
    for (qint64 i = 0; i < pixels; ++i)
        image[i] |= 0xFF000000u;
}

// The picture's length: the file header's size when it covers the pixels and lies within the
// data, otherwise the end of the pixels.
BmpImage measure(QByteArrayView data, Header &h, qint64 maxPixels)
{
    qint64 implied = 0;
    // For a picture over the limit, its size and the limit are passed on with the reason.
    if (const ReadReason why = readHeader(data, h, implied, maxPixels); why != ReadReason::None) {
        BmpImage result = failure(why);
        if (why == ReadReason::PictureTooLarge) {
            result.problem.size = QSize(int(h.width), int(h.height));
            result.problem.number = maxPixels;
        }
        return result;
    }
    const qint64 fileSize = u32(reinterpret_cast<const uchar *>(data.data()) + 2);
    BmpImage result;
    result.pixelSize = QSize(int(h.width), int(h.height));
    // With pixels ending at 70 in 100 bytes of data, a stated size of 80 is taken, while 60 or 200
    // gives 70.
    result.size = fileSize >= implied && fileSize <= data.size() ? fileSize : implied;
    return result;
}

} // namespace

BmpImage measureBmpImage(QByteArrayView data, qint64 maxPixels)
{
    Header h;
    return measure(data, h, maxPixels);
}

BmpImage readBmpImage(QByteArrayView data, qint64 maxPixels)
{
    Header h;
    BmpImage result = measure(data, h, maxPixels);
    if (result.problem.isSet())
        return result;
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    // Keeps a row of four-byte pixels, and the height, within an int.
    if (h.width > INT_MAX / 4 || h.height > INT_MAX)
        return failure(ReadReason::BmpBadSize);
    // The widgets wrap the pixels in a QImage, which takes no row of more than this many.
    if (h.width > (INT_MAX - 31) / 32)
        return failure(ReadReason::BmpNoMemory);
    const qint64 count = h.width * h.height;
    // The nothrow form makes a failed pixel allocation a null pointer, which is reported as a
    // reason.
    std::shared_ptr<quint32[]> image(new (std::nothrow) quint32[size_t(count)]);
    if (!image)
        return failure(ReadReason::BmpNoMemory);
    const uchar *pixels = p + h.pixelStart;
    bool alpha = false;
    if (h.bits <= 8)
        decodeRowsPalette(pixels, p + h.paletteStart, h, image.get());
    else if (h.bits == 24)
        decodeRows24(pixels, h, image.get());
    else
        alpha = decodeRowsFields(pixels, h, image.get());
    // Fields without any alpha leave the high byte zero, which would make the picture fully
    // transparent. The palette and 24-bit decoders set it themselves.
    if (!alpha && (h.bits == 16 || h.bits == 32))
        makeOpaque(image.get(), count);
    result.image.size = result.pixelSize;
    result.image.alpha = alpha;
    result.image.pixels = std::move(image);
    return result;
}
