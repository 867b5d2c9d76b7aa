#include "model/resample_picture.h"

#include <algorithm>
#include <thread>
#include <vector>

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

// Below this many output pixels a band is not worth a thread.
constexpr qint64 kPixelsPerBand = 1 << 16;

// The filter overshoots near sharp edges; a premultiplied colour may not exceed its alpha.
void clampToAlpha(QImage &image, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y) {
        uchar *p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4)
            for (int c = 0; c < 4; ++c)
                p[c] = std::min(p[c], p[kAlphaByte]);
    }
}

struct Resample {
    const QImage &input;
    QImage &output;
    bool alpha;

    // The whole picture in one pass.
    bool all() const
    {
        return stbir_resize_uint8_generic(input.constBits(), input.width(), input.height(),
                                          int(input.bytesPerLine()), output.bits(), output.width(),
                                          output.height(), int(output.bytesPerLine()), 4,
                                          alpha ? kAlphaByte : STBIR_ALPHA_CHANNEL_NONE,
                                          alpha ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0, STBIR_EDGE_CLAMP,
                                          STBIR_FILTER_CATMULLROM, STBIR_COLORSPACE_LINEAR, nullptr)
            != 0;
    }

    // Output rows [firstRow, endRow) alone. The scales are the ones the whole pass computes, and
    // the shift only moves the row numbers: the sample positions and weights come out the same
    // to the last bit (the shift is a whole number, so every sum stays exact).
    bool band(int firstRow, int endRow) const
    {
        const float xScale = float(output.width()) / float(input.width());
        const float yScale = float(output.height()) / float(input.height());
        const bool done = stbir_resize_subpixel(
            input.constBits(), input.width(), input.height(), int(input.bytesPerLine()), output.scanLine(firstRow),
            output.width(), endRow - firstRow, int(output.bytesPerLine()), STBIR_TYPE_UINT8, 4,
            alpha ? kAlphaByte : STBIR_ALPHA_CHANNEL_NONE, alpha ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0,
            STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_FILTER_CATMULLROM,
            STBIR_COLORSPACE_LINEAR, nullptr, xScale, yScale, 0.0f, float(firstRow));
        if (done && alpha)
            clampToAlpha(output, firstRow, endRow);
        return done;
    }
};

int bandCount(int width, int height, int threads)
{
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    const qint64 byPixels = std::max<qint64>(1, qint64(width) * height / kPixelsPerBand);
    return int(std::min<qint64>({qint64(threads), byPixels, qint64(height)}));
}

} // namespace

QImage resamplePicture(const QImage &source, int width, int height, int threads)
{
    if (source.isNull() || !acceptableSize(width, height) || !acceptableSize(source.width(), source.height()))
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage::Format work = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage input = source.convertToFormat(work);
    QImage output(width, height, work);
    if (input.isNull() || output.isNull())
        return {};
    const Resample resample{input, output, alpha};
    const int bands = bandCount(width, height, threads);
    if (bands == 1) {
        if (!resample.all())
            return {};
        if (alpha)
            clampToAlpha(output, 0, height);
        return output;
    }
    // Each band writes its own rows of output and reads the shared input only.
    std::vector<char> done(size_t(bands), 0);
    std::vector<std::thread> workers;
    workers.reserve(size_t(bands - 1));
    const auto run = [&](int i) {
        done[size_t(i)] = resample.band(int(qint64(height) * i / bands), int(qint64(height) * (i + 1) / bands));
    };
    for (int i = 1; i < bands; ++i)
        workers.emplace_back(run, i);
    run(0);
    for (std::thread &worker : workers)
        worker.join();
    if (std::find(done.begin(), done.end(), 0) != done.end())
        return {};
    return output;
}
