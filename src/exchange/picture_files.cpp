/*
 * Packs 0xAARRGGBB pixels into PNG and BMP bytes and unpacks picture files into such pixels,
 * entirely in memory. Both writers ask hasTransparency first, so its answer settles pixel size,
 * row size and header together. writePng filters and compresses rows and wraps them in chunks;
 * writeBmp fills one buffer at fixed offsets. decodePicture sends JPEG data to decodeJpeg and the
 * rest to stb_image, checking the dimensions before pixel memory is taken. The writers answer a
 * null picture with an empty array, the decoders a failure with a problem text.
 */
#include "exchange/picture_files.h"

#include <QtEndian>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <cstdlib>
#include <cstring>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Entry n is the CRC-32 remainder of the single byte n, worked out bit by bit with the reflected
// polynomial, so putChunk spends one lookup per byte instead of eight steps. Entry 0 is 0 and
// entry 1 is 0x77073096. The table is built on the first call.
const std::array<quint32, 256> &crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void putBigEndian(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Appends length, type, data and checksum. The length counts the data alone, so IEND has 0, while
// the checksum covers type and data, which is why start is taken after the length is written. The
// register starts as all ones and is inverted at the end, as PNG requires.
void putChunk(QByteArray &out, const char type[4], QByteArrayView data)
{
    putBigEndian(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data.data(), data.size());
    quint32 crc = 0xffffffffu;
    const auto &table = crcTable();
    for (qsizetype i = start; i < out.size(); ++i)
        crc = table[(crc ^ quint8(out[i])) & 0xff] ^ (crc >> 8);
    putBigEndian(out, crc ^ 0xffffffffu);
}

// Looks at the pixels as well as the alpha flag: a picture flagged with alpha whose top bytes are
// all 0xff is written without it. The scan ends at the first pixel that is not opaque.
bool hasTransparency(const RawImage &image)
{
    if (!image.alpha)
        return false;
    const qint64 n = qint64(image.size.width()) * image.size.height();
    for (qint64 i = 0; i < n; ++i) {
        if ((image.pixels[i] >> 24) != 0xff)
            return true;
    }
    return false;
}

} // namespace

QByteArray writePng(const RawImage &image)
{
    if (image.isNull() || image.size.isEmpty())
        return {};
    const bool alpha = hasTransparency(image);
    const int w = image.size.width();
    const int h = image.size.height();
    const int channels = alpha ? 4 : 3;
    // Each row takes the filter whose bytes come out smallest in absolute value, the usual
    // choice of PNG writers: deflate then has less to do and the file is smaller.
    const qsizetype rowBytes = qsizetype(w) * channels;
    // One filter byte precedes each row: 3 x 2 RGB pixels take 2 * (1 + 9) = 20 bytes. The loop
    // below writes every byte, so the buffer can start uninitialised.
    QByteArray raw(qsizetype(h) * (1 + rowBytes), Qt::Uninitialized);
    // PNG treats the row above the first one as zeros, so previous starts zeroed.
    std::vector<quint8> previous(static_cast<size_t>(rowBytes), 0);
    std::vector<quint8> current(static_cast<size_t>(rowBytes));
    std::array<std::vector<quint8>, 5> candidates;
    for (auto &c : candidates)
        c.resize(size_t(rowBytes));
    char *p = raw.data();
    for (int y = 0; y < h; ++y) {
        const quint32 *row = image.pixels.get() + qsizetype(y) * w;
        quint8 *c = current.data();
        for (int x = 0; x < w; ++x) {
            const quint32 px = row[x];
            *c++ = quint8(px >> 16);
            *c++ = quint8(px >> 8);
            *c++ = quint8(px);
            if (alpha)
                *c++ = quint8(px >> 24);
        }
        const quint8 *cur = current.data();
        const quint8 *up = previous.data();
        const qsizetype n = rowBytes;
        const qsizetype ch = channels;
        // Each filter in a loop of its own, which the compiler can make fast.
        // A row holds at most 65535 x 4 bytes, so 32 bits hold the sum (and vectorise well).
        const auto score = [n](const quint8 *out) {
            quint32 sum = 0;
            for (qsizetype i = 0; i < n; ++i) {
                // Filtered bytes wrap modulo 256, so they are judged as signed: 250 is -6 and
                // costs 6, not 250.
                const qint8 v = qint8(out[i]);
                sum += quint32(v < 0 ? -v : v);
            }
            return sum;
        };
        quint8 *f0 = candidates[0].data();
        quint8 *f1 = candidates[1].data();
        quint8 *f2 = candidates[2].data();
        quint8 *f3 = candidates[3].data();
        quint8 *f4 = candidates[4].data();
        std::memcpy(f0, cur, size_t(n));
        // The first pixel has no left neighbour, which counts as 0. Average then subtracts half
        // the byte above, and Paeth with a = c = 0 comes out as b, the same as Up.
        for (qsizetype i = 0; i < ch; ++i) {
            f1[i] = cur[i];
            f2[i] = quint8(cur[i] - up[i]);
            f3[i] = quint8(cur[i] - up[i] / 2);
            f4[i] = quint8(cur[i] - up[i]);
        }
        for (qsizetype i = ch; i < n; ++i) {
            f1[i] = quint8(cur[i] - cur[i - ch]);
            f2[i] = quint8(cur[i] - up[i]);
            f3[i] = quint8(cur[i] - (cur[i - ch] + up[i]) / 2);
            // Paeth takes whichever of left, above and upper left is nearest to a + b - c, ties
            // going in that order. With a = 10, b = 20, c = 12 the distances are 8, 2 and 6, so b
            // is subtracted.
            const int a = cur[i - ch], b = up[i], c = up[i - ch];
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            f4[i] = quint8(cur[i] - (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        quint32 best = ~quint32(0);
        int chosen = 0;
        for (int f = 0; f < 5; ++f) {
            const quint32 sum = score(candidates[size_t(f)].data());
            if (sum < best) {
                best = sum;
                chosen = f;
            }
        }
        *p++ = char(chosen);
        std::memcpy(p, candidates[size_t(chosen)].data(), size_t(rowBytes));
        p += rowBytes;
        // Filters refer to the unfiltered row above, so the raw row, not the chosen candidate,
        // becomes previous; the old buffer is overwritten on the next pass.
        previous.swap(current);
    }
    // qCompress gives a zlib stream after four bytes of length, which PNG does not want.
    const QByteArray compressed = qCompress(raw, 6).mid(4);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(quint32(w), header.data());
    qToBigEndian(quint32(h), header.data() + 4);
    header[8] = 8;
    header[9] = alpha ? 6 : 2;
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", compressed);
    putChunk(out, "IEND", {});
    return out;
}

QByteArray writeBmp(const RawImage &image)
{
    if (image.isNull() || image.size.isEmpty())
        return {};
    const bool alpha = hasTransparency(image);
    const qint64 w = image.size.width();
    const qint64 h = image.size.height();
    const int bits = alpha ? 32 : 24;
    const qint64 infoSize = alpha ? 108 : 40;
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 =
    // 12, nine bytes of colour and three of the zero fill.
    const qint64 stride = (w * bits + 31) / 32 * 4;
    const qint64 offBits = 14 + infoSize;
    const qint64 total = offBits + stride * h;
    QByteArray out(total, '\0');
    char *d = out.data();
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian(quint32(total), d + 2);
    qToLittleEndian(quint32(offBits), d + 10);
    qToLittleEndian(quint32(infoSize), d + 14);
    qToLittleEndian(quint32(w), d + 18);
    qToLittleEndian(quint32(h), d + 22);
    qToLittleEndian(quint16(1), d + 26);
    qToLittleEndian(quint16(bits), d + 28);
    qToLittleEndian(quint32(alpha ? 3 : 0), d + 30);
    qToLittleEndian(quint32(stride * h), d + 34);
    if (alpha) {
        qToLittleEndian(0x00FF0000u, d + 54);
        qToLittleEndian(0x0000FF00u, d + 58);
        qToLittleEndian(0x000000FFu, d + 62);
        qToLittleEndian(0xFF000000u, d + 66);
        qToLittleEndian(0x73524742u, d + 70); // "sRGB"
    }
    for (qint64 y = 0; y < h; ++y) {
        char *row = d + offBits + (h - 1 - y) * stride; // bottom-up
        const quint32 *src = image.pixels.get() + y * w;
        for (qint64 x = 0; x < w; ++x) {
            const quint32 px = src[x];
            *row++ = char(px & 0xff);
            *row++ = char((px >> 8) & 0xff);
            *row++ = char((px >> 16) & 0xff);
            if (alpha)
                *row++ = char(px >> 24);
        }
    }
    return out;
}

namespace {

// libjpeg knows only the jpeg_error_mgr pointer, and jpegFailed casts it back to JpegError, so
// manager has to stay the first member.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects error_exit not to return. The message is formatted before the jump, while info
// still describes the error; control then resumes at setjmp in decodeJpeg.
[[noreturn]] void jpegFailed(j_common_ptr info)
{
    auto *error = reinterpret_cast<JpegError *>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->back, 1);
}

// Silences warnings and trace messages, which libjpeg could otherwise print; data it can recover
// from still yields a picture.
void jpegWarning(j_common_ptr, int) {}

bool isJpeg(const QByteArray &bytes) { return bytes.startsWith("\xff\xd8\xff"); }

// Whether every chunk of a PNG lies within the bytes: the decoder would otherwise make room for
// whatever length a chunk claims before it finds the file too short.
bool pngChunksFit(const QByteArray &bytes)
{
    // Starts after the 8-byte signature. A chunk takes 12 bytes besides its data, so an IHDR of 13
    // bytes at 8 puts the next chunk at 33. Success needs an IEND that fits; checksums are not
    // compared.
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        if (length > quint32(bytes.size() - at - 12))
            return false;
        if (bytes.mid(at + 4, 4) == "IEND")
            return true;
        at += 12 + qsizetype(length);
    }
    return false;
}

// JPEG through libjpeg, which every picture program of the system trusts with what it is given.
DecodedPicture decodeJpeg(const QByteArray &bytes, qint64 maxPixels)
{
    DecodedPicture out;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    error.manager.emit_message = jpegWarning;
    // Everything the jump may skip lives outside this frame's locals that change after it.
    std::shared_ptr<quint32[]> *pixels = new std::shared_ptr<quint32[]>();
    // Set before the first libjpeg call that can fail, since jpegFailed jumps here. info was
    // zeroed, so destroying it works even when creation itself failed.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        delete pixels;
        out.problem = QStringLiteral("damaged picture (%1)").arg(QString::fromLocal8Bit(error.message));
        return out;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const qint64 w = info.image_width;
    const qint64 h = info.image_height;
    // Checked before jpeg_start_decompress sets up its working memory. The product is 64-bit, so
    // 65535 x 65535 does not overflow.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || w * h > maxPixels) {
        jpeg_destroy_decompress(&info);
        delete pixels;
        out.problem = QStringLiteral("a picture of %1x%2 is larger than a node takes").arg(w).arg(h);
        return out;
    }
    // Little-endian B, G, R, A bytes are the 0xAARRGGBB of a RawImage.
    info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    pixels->reset(new quint32[size_t(w * h)]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels->get() + qint64(info.output_scanline) * w);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.image.size = QSize(int(w), int(h));
    out.image.alpha = false;
    out.image.pixels = std::move(*pixels);
    delete pixels;
    return out;
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes, qint64 maxPixels)
{
    if (isJpeg(bytes))
        return decodeJpeg(bytes, maxPixels);
    DecodedPicture out;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n") && !pngChunksFit(bytes)) {
        out.problem = QStringLiteral("damaged picture (a part of it runs past its end)");
        return out;
    }
    const auto *data = reinterpret_cast<const stbi_uc *>(bytes.constData());
    if (bytes.size() > INT_MAX) {
        out.problem = QStringLiteral("the file is too large");
        return out;
    }
    const int length = int(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        out.problem = QStringLiteral("not a PNG, JPEG, GIF or BMP picture");
        return out;
    }
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || qint64(w) * h > maxPixels) {
        out.problem = QStringLiteral("a picture of %1x%2 is larger than a node takes").arg(w).arg(h);
        return out;
    }
    stbi_uc *pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        out.problem = QStringLiteral("damaged picture (%1)").arg(QString::fromLatin1(stbi_failure_reason()));
        return out;
    }
    const qint64 n = qint64(w) * h;
    std::shared_ptr<quint32[]> argb(new quint32[size_t(n)]);
    bool alpha = false;
    for (qint64 i = 0; i < n; ++i) {
        const stbi_uc *px = pixels + i * 4;
        // R 0x11, G 0x22, B 0x33, A 0xff becomes 0xff112233. The alpha flag is raised only by a
        // pixel that is not fully opaque, so an opaque RGBA file comes back without alpha.
        argb[i] = quint32(px[3]) << 24 | quint32(px[0]) << 16 | quint32(px[1]) << 8 | px[2];
        alpha = alpha || px[3] != 0xff;
    }
    stbi_image_free(pixels);
    out.image.size = QSize(w, h);
    out.image.alpha = alpha;
    out.image.pixels = std::move(argb);
    return out;
}
