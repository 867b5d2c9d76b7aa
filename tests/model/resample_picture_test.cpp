/*
 * Checks resamplePicture on small generated images: the size and format of the result, refusal of
 * impossible sizes, handling of transparency, sharpness, and equal output for any tested number of
 * threads. The helpers draw flat colours, a hard edge or repeatable noise, so no picture files are
 * needed. Results with alpha come back premultiplied, which is why some checks go through
 * pixelColor or pixel, which undo that, and others read the raw scan lines.
 */
#include "model/resample_picture.h"

#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QImage filled(int width, int height, QColor color, QImage::Format format = QImage::Format_RGB32)
{
    // A new QImage has undefined pixels, so it must be filled before use.
    QImage image(width, height, format);
    image.fill(color);
    return image;
}

// Black on the left half, white on the right.
QImage verticalEdge(int width, int height)
{
    QImage image = filled(width, height, Qt::white);
    // The painter is a temporary that ends with this statement, so it no longer holds the image
    // when that is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::black);
    return image;
}

// Largest grey difference between neighbours in one row: greys 0, 100, 255 give steps of 100 and
// 155, so 155. A row of one pixel gives 0.
int steepestStep(const QImage &image, int row)
{
    int steepest = 0;
    for (int x = 1; x < image.width(); ++x)
        steepest = std::max(steepest, std::abs(qGray(image.pixel(x, row)) - qGray(image.pixel(x - 1, row))));
    return steepest;
}

struct SizeCase {
    const char *name;
    QSize from;
    QSize to;
    bool alpha;
};
void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

class ResampleSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResampleSize, GivesTheAskedSizeAndKeepsAFlatColour)
{
    const SizeCase &c = GetParam();
    const QColor colour(40, 120, 200, c.alpha ? 128 : 255);
    const QImage source = filled(c.from.width(), c.from.height(), colour,
                                 c.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QImage out = resamplePicture(source, c.to.width(), c.to.height());
    ASSERT_EQ(out.size(), c.to);
    // The format follows the source: transparency gives premultiplied pixels, an opaque picture
    // stays RGB32.
    EXPECT_EQ(out.format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QColor got = out.pixelColor(x, y);
            // At alpha 128 one step of rounding in a premultiplied channel grows to 255/128, about
            // 2 steps, once the alpha is divided out again. Hence the tolerance of 2.
            ASSERT_LE(std::abs(got.red() - colour.red()), 2) << x << "," << y;
            ASSERT_LE(std::abs(got.blue() - colour.blue()), 2) << x << "," << y;
            // Raw, since RGB32 readers do not look at the byte that must be 0xFF.
            ASSERT_EQ(qAlpha(reinterpret_cast<const QRgb *>(out.constScanLine(y))[x]), colour.alpha())
                << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ResampleSize,
    ::testing::Values(SizeCase{"down_opaque", {100, 50}, {37, 19}, false},
                      SizeCase{"up_opaque", {7, 5}, {40, 61}, false},
                      SizeCase{"one_pixel_up", {1, 1}, {5, 3}, false},
                      SizeCase{"to_one_pixel", {9, 9}, {1, 1}, false},
                      SizeCase{"down_alpha", {64, 64}, {10, 30}, true},
                      SizeCase{"up_alpha", {4, 4}, {33, 17}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The source is held by value, so the table can carry both a null image and ready filled ones.
struct BadCase {
    const char *name;
    QImage source;
    int width;
    int height;
};
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class ResampleRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(ResampleRefuses, GivesANullImage)
{
    const BadCase &c = GetParam();
    EXPECT_TRUE(resamplePicture(c.source, c.width, c.height).isNull());
}

// The last two cases test separate limits. 65536 × 1 has a tiny area but too long a side; 65535 ×
// 65535 is 4294836225 pixels, more than a signed 32-bit integer holds, so the area has to be
// worked out in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, ResampleRefuses,
    ::testing::Values(BadCase{"null_source", QImage(), 10, 10},
                      BadCase{"zero_width", filled(4, 4, Qt::red), 0, 10},
                      BadCase{"zero_height", filled(4, 4, Qt::red), 10, 0},
                      BadCase{"negative", filled(4, 4, Qt::red), -5, 10},
                      BadCase{"side_too_long", filled(4, 4, Qt::red), 65536, 1},
                      BadCase{"area_too_large", filled(4, 4, Qt::red), 65535, 65535}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Resample, TransparentPixelsLendNoColour)
{
    // Opaque red beside fully transparent green: premultiplied, the green must not bleed in.
    QImage source = filled(16, 4, QColor(0, 255, 0, 0), QImage::Format_ARGB32);
    QPainter painter(&source);
    // Source mode replaces colour and alpha together instead of blending with the pixels already
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 8, 4, QColor(255, 0, 0));
    // Painting must be finished before the image is read.
    painter.end();
    const QImage out = resamplePicture(source, 64, 16);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(qGreen(out.pixel(x, y)), 0) << x << "," << y;
}

TEST(Resample, PremultipliedColourNeverExceedsAlpha)
{
    // The cubic filter overshoots beside a hard edge; the result must still be valid premultiplied.
    QImage source = filled(12, 12, QColor(255, 255, 255, 0), QImage::Format_ARGB32);
    QPainter painter(&source);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 6, 12, QColor(255, 255, 255));
    // Painted over the white, so the order matters: columns 0 to 2 are white, 3 and 4 black, 5
    // white, and 6 to 11 transparent. The lone white column between black and nothing gives the
    // filter sharp edges on both sides.
    painter.fillRect(3, 0, 2, 12, QColor(0, 0, 0));
    painter.end();
    const QImage out = resamplePicture(source, 50, 50);
    for (int y = 0; y < out.height(); ++y) {
        // Read raw, because pixel() would divide by alpha and hide a channel that is larger than
        // it. Everything painted is grey, so red can speak for green and blue.
        const QRgb *line = reinterpret_cast<const QRgb *>(out.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            ASSERT_LE(qRed(line[x]), qAlpha(line[x])) << x << "," << y;
    }
}

TEST(Resample, EdgeStaysSteeperThanBilinear)
{
    const QImage source = verticalEdge(16, 4);
    const QImage sharp = resamplePicture(source, 128, 32);
    const QImage smooth = source.scaled(128, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The sharp result must be more than a tenth steeper: if the smooth one has a step of 40, it
    // needs at least 45. All rows of the source are alike, so the middle row is enough.
    EXPECT_GT(steepestStep(sharp, 16), steepestStep(smooth, 16) * 11 / 10);
}

// Noise in every channel, alpha included, so that any weight or row that differs shows.
QImage noise(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A fixed start value gives the same noise on every run, so a failure can be repeated. The
    // unsigned arithmetic below wraps around by definition.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is alpha. RGB32 expects 0xFF there, so it is forced for opaque noise
            // and left random otherwise.
            line[x] = alpha ? seed : (seed | 0xFF000000u);
        }
    }
    return image;
}

struct BandCase {
    const char *name;
    QSize from;
    QSize to;
    bool alpha;
    int threads;
};
void PrintTo(const BandCase &c, std::ostream *os) { *os << c.name; }

class ResampleInBands : public ::testing::TestWithParam<BandCase> {};

// Bands over threads are a matter of speed only: every pixel is the one a single pass gives.
TEST_P(ResampleInBands, GivesThePixelsOfOnePass)
{
    const BandCase &c = GetParam();
    const QImage source = noise(c.from.width(), c.from.height(), c.alpha);
    // The last argument is the number of threads; one thread gives the reference picture.
    const QImage one = resamplePicture(source, c.to.width(), c.to.height(), 1);
    const QImage banded = resamplePicture(source, c.to.width(), c.to.height(), c.threads);
    ASSERT_EQ(one.size(), c.to);
    ASSERT_EQ(banded.size(), c.to);
    for (int y = 0; y < c.to.height(); ++y)
        ASSERT_EQ(0, memcmp(one.constScanLine(y), banded.constScanLine(y), size_t(c.to.width()) * 4)) << "row " << y;
}

// Several heights don't divide evenly by the thread count, such as 450 rows by 8 or 401 by 7,
// which both leave 2 over. Rows lost or doubled at the border of a band would show there.
INSTANTIATE_TEST_SUITE_P(
    Bands, ResampleInBands,
    ::testing::Values(BandCase{"down_by_half", {1200, 900}, {600, 450}, false, 8},
                      BandCase{"down_odd", {1111, 777}, {523, 401}, false, 7},
                      BandCase{"up", {150, 110}, {997, 643}, false, 5},
                      BandCase{"wider_lower", {300, 1000}, {900, 331}, false, 3},
                      BandCase{"down_alpha", {1000, 1000}, {613, 587}, true, 6},
                      BandCase{"up_alpha", {120, 90}, {800, 700}, true, 4}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
