#include "model/resample_picture.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace {

bool acceptableSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && qint64(width) * height <= kMaxPicturePixels;
}

// Where the alpha byte of a 32-bit pixel lies in memory. The filter treats the other channels
// alike, so their order does not matter.
constexpr int kAlphaByte = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;

// The filter overshoots near sharp edges; a premultiplied colour may not exceed its alpha.
void clampToAlpha(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4)
            for (int c = 0; c < 4; ++c)
                p[c] = std::min(p[c], p[kAlphaByte]);
    }
}

} // namespace

QImage resamplePicture(const QImage &source, int width, int height)
{
    if (source.isNull() || !acceptableSize(width, height) || !acceptableSize(source.width(), source.height()))
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage::Format work = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage input = source.convertToFormat(work);
    QImage output(width, height, work);
    if (input.isNull() || output.isNull())
        return {};
    const int done = stbir_resize_uint8_generic(
        input.constBits(), input.width(), input.height(), int(input.bytesPerLine()), output.bits(), width,
        height, int(output.bytesPerLine()), 4, alpha ? kAlphaByte : STBIR_ALPHA_CHANNEL_NONE,
        alpha ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM,
        STBIR_COLORSPACE_LINEAR, nullptr);
    if (!done)
        return {};
    if (alpha)
        clampToAlpha(output);
    return output;
}
