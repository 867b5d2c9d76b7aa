/*
 * Checks reading and writing of picture records and of the BMP pictures inside them. A record is a
 * 4-byte little-endian descriptor length, a descriptor filled up with zero bytes to that length,
 * and a BMP. The tests build such bytes by hand with makeBmp, record and oneBitBmp, or take them
 * from writePictureRecords, then compare the pictures, sizes and texts read back. Damaged and
 * oversized files must keep the records before the bad one and report its number, counted from 1,
 * and its byte position.
 */
#include "formats/bmp_image.h"
#include "pictures/bmp_writer.h"
#include "pictures/picture_records.h"
#include "pictures/raw_qimage.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 5; // odd, so that rows need padding
constexpr int kHeight = 3;
// Channels are 0 or 255, which pass through 5-bit and 6-bit fields without rounding, so pixels can
// be compared exactly in every shape.
const std::array<QRgb, 8> kColors{qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
                                  qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255)};

// Appends the low bytes of v, lowest first: put(b, 0x1234, 2) adds 34 12. At most 4 bytes make
// sense, since a longer shift would exceed the width of v. A negative number passed as quint32
// comes out in two's complement.
void put(QByteArray &b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// The shapes of BMP other programs write, with the pixels of expectedPixel().
struct BmpShape {
    const char *name;
    // Up to 8 bits a pixel is a palette index; at 16 and 32 bits its channels are placed by masks.
    int bits = 24;
    quint32 compression = 0;
    // 12 selects the short header with 16-bit width and height and 3-byte palette entries. A size
    // above 40 holds the masks inside the header and is filled up with zeros.
    int infoSize = 40;
    std::vector<quint32> masks = {}; // written after a 40-byte header, or inside a longer one
    // Stores the rows from the top and writes the height as a negative number.
    bool topDown = false;
    bool alpha = false;         // 32 bits: the fourth byte carries alpha
    // Replaces the size in the file header, to imitate writers that get it wrong; when empty, the
    // real size is written.
    std::optional<quint32> fileSize = {};
};

// GoogleTest calls this to show a case by its name instead of dumping its bytes.
void PrintTo(const BmpShape &s, std::ostream *os) { *os << s.name; }

// Counts the colours the pixels use, not the entries in the file: 2 at 1 bit, and 8 at both 4 and
// 8 bits. Above 8 bits it is 0, meaning no palette.
int paletteSize(const BmpShape &s) { return s.bits <= 8 ? std::min(8, 1 << s.bits) : 0; }

// Colours run diagonally, so swapped rows or columns show up. Pixel (1, 2) has index 5, which is
// cyan with eight colours, but 5 % 2 = 1, red, with a 1-bit palette. Alpha is x * 60 + y, from 0
// to 242 in a 5 x 3 picture, so no two pixels share it.
QRgb expectedPixel(const BmpShape &s, int x, int y)
{
    const int n = paletteSize(s) ? paletteSize(s) : 8;
    const QRgb c = kColors[size_t((x + 2 * y) % n)];
    return s.alpha ? qRgba(qRed(c), qGreen(c), qBlue(c), (x * 60 + y) % 256) : c;
}

quint32 encodeField(int value, quint32 mask)
{
    // std::countr_zero gives 32 for a zero mask, and shifting by that much is undefined.
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    // The largest value the field can hold; the mask must be one unbroken run of bits. For 0x07E0
    // the shift is 5 and the maximum 63, so 255 becomes 63 << 5 = 0x07E0.
    const quint32 max = mask >> shift;
    return (quint32(value) * max / 255) << shift;
}

// Builds a whole BMP file for a shape. The pixels and the info header are made first, because the
// file header needs their sizes. The palette and masks must follow the same choices as the pixel
// loop, or the picture would no longer match expectedPixel.
QByteArray makeBmp(const BmpShape &s)
{
    const bool core = s.infoSize == 12;
    // Rows are rounded up to a multiple of 4 bytes: at 24 bits, (120 + 31) / 32 * 4 = 16 bytes for
    // 15 bytes of pixels.
    const qint64 stride = (qint64(kWidth) * s.bits + 31) / 32 * 4;
    QByteArray pixels;
    for (int row = 0; row < kHeight; ++row) {
        // BMP rows normally run from the bottom up, so the first stored row is y = 2 unless the
        // shape is top-down.
        const int y = s.topDown ? row : kHeight - 1 - row;
        QByteArray line;
        quint32 acc = 0;
        int accBits = 0;
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = expectedPixel(s, x, y);
            if (s.bits <= 8) {
                // Earlier pixels move to the higher bits, so the leftmost pixel ends in the top
                // bits of the byte.
                acc = acc << s.bits | quint32((x + 2 * y) % paletteSize(s));
                accBits += s.bits;
                if (accBits == 8) {
                    line.append(char(acc));
                    acc = accBits = 0;
                }
            } else if (s.bits == 24) {
                // Written lowest byte first, a QRgb gives blue, green, red, the order of a 24-bit
                // BMP.
                put(line, c & 0xFFFFFF, 3);
            } else {
                // Without masks of its own, a shape gets the default layout: 5-5-5 at 16 bits,
                // 8-8-8 at 32. The top byte at 32 bits stays zero unless the shape has alpha.
                const std::vector<quint32> m = s.masks.empty()
                    ? (s.bits == 16 ? std::vector<quint32>{0x7C00, 0x3E0, 0x1F, 0}
                                    : std::vector<quint32>{0xFF0000, 0xFF00, 0xFF, s.alpha ? 0xFF000000u : 0})
                    : s.masks;
                quint32 v = encodeField(qRed(c), m[0]) | encodeField(qGreen(c), m[1]) | encodeField(qBlue(c), m[2]);
                // With three masks there is no alpha field, and the remaining bits stay zero.
                if (m.size() > 3)
                    v |= encodeField(qAlpha(c), m[3]);
                put(line, v, s.bits / 8);
            }
        }
        // Five pixels do not fill a whole number of bytes at 1 or 4 bits, so the rest is moved to
        // the top bits. The 1-bit row 01010 becomes 01010000.
        if (accBits)
            line.append(char(acc << (8 - accBits)));
        line.append(stride - line.size(), '\0');
        pixels += line;
    }
    QByteArray info;
    put(info, quint32(s.infoSize), 4);
    if (core) {
        // The short header ends after the bit count: it has no compression, picture size or colour
        // count.
        put(info, kWidth, 2);
        put(info, kHeight, 2);
        put(info, 1, 2);
        put(info, quint32(s.bits), 2);
    } else {
        put(info, kWidth, 4);
        // A negative height is how a BMP says that its rows run from the top down.
        put(info, quint32(s.topDown ? -kHeight : kHeight), 4);
        put(info, 1, 2);
        put(info, quint32(s.bits), 2);
        put(info, s.compression, 4);
        put(info, quint32(pixels.size()), 4);
        put(info, 2835, 4);
        put(info, 2835, 4);
        // A full palette is written as 0 colours used; above 8 bits there is none.
        put(info, quint32(s.bits <= 8 && paletteSize(s) == (1 << s.bits) ? 0 : paletteSize(s)), 4);
        put(info, 0, 4);
        // Exactly 40 bytes are written by now, so in a longer header the masks start at offset 40.
        // Absent masks are written as zero, and the rest of the header is filled with zeros.
        if (s.infoSize > 40) {
            for (size_t i = 0; i < 4; ++i)
                put(info, i < s.masks.size() ? s.masks[i] : 0, 4);
            info.append(s.infoSize - info.size(), '\0');
        } else {
            // After a 40-byte header the masks are extra bytes that its size field does not count;
            // offBits below still includes them.
            for (quint32 m : s.masks)
                put(info, m, 4);
        }
    }
    QByteArray palette;
    // The table has all 2^bits entries, though at 4 and 8 bits the header counts just 8 as used.
    // The pixels therefore have to be found through offBits, not by adding up the used colours.
    for (int i = 0; i < (s.bits <= 8 ? (1 << s.bits) : 0); ++i) {
        const QRgb c = kColors[size_t(i % 8)];
        put(palette, c & 0xFFFFFF, core ? 3 : 4);
    }
    // The pixels start after the 14-byte file header, the info header with its masks, and the
    // palette: 14 + 40 = 54 for plain 24 bits.
    const quint32 offBits = quint32(14 + info.size() + palette.size());
    QByteArray bmp("BM");
    put(bmp, s.fileSize.value_or(offBits + quint32(pixels.size())), 4);
    put(bmp, 0, 4);
    put(bmp, offBits, 4);
    return bmp + info + palette + pixels;
}

// Joins the length, the descriptor and the BMP as they lie in a file. A text longer than the
// length is not cut, and a negative length is written as it is, without padding.
QByteArray record(const QByteArray &descriptorText, const QByteArray &bmp, qint32 length = 255)
{
    QByteArray r;
    put(r, quint32(length), 4);
    r += descriptorText;
    if (length >= descriptorText.size())
        r.append(length - descriptorText.size(), '\0');
    return r + bmp;
}

class BmpShapeTest : public ::testing::TestWithParam<BmpShape> {};

TEST_P(BmpShapeTest, DecodesThePixels)
{
    const BmpShape &s = GetParam();
    // The second record shows that the reader finds where the first BMP ends, also when the size
    // in its header is wrong.
    const PictureRecords read = readPictureRecords(record("zoom3&2|", makeBmp(s)) + record("", makeBmp(BmpShape{.name = "next"})));
    ASSERT_EQ(read.problem.english(), QString());
    ASSERT_EQ(read.records.size(), 2);
    const QImage &image = read.records[0].picture;
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    // The format tells whether alpha was found: the zero fourth byte of rgb32_reserved_zero must
    // not turn the picture transparent.
    EXPECT_EQ(image.format(), s.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(image.pixel(x, y), expectedPixel(s, x, y)) << "at " << x << "," << y;
    }
    EXPECT_EQ(read.records[1].picture.size(), QSize(kWidth, kHeight));
}

// Three cases lie about the file size: 0, far beyond the data, and 60 where the file has 54 + 3 *
// 16 = 102 bytes. Each must still decode, and the record after it must still be found.
INSTANTIATE_TEST_SUITE_P(
    Variants, BmpShapeTest,
    ::testing::Values(
        BmpShape{.name = "rgb24"}, BmpShape{.name = "rgb24_top_down", .topDown = true},
        BmpShape{.name = "rgb24_core_header", .infoSize = 12},
        BmpShape{.name = "rgb24_no_file_size", .fileSize = 0u},
        BmpShape{.name = "rgb24_file_size_beyond_data", .fileSize = 0xFFFFFFF0u},
        BmpShape{.name = "rgb24_file_size_too_small", .fileSize = 60u},
        BmpShape{.name = "rgb32_reserved_zero", .bits = 32},
        BmpShape{.name = "rgb32_with_alpha", .bits = 32, .alpha = true},
        BmpShape{.name = "bitfields32_after_header", .bits = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF}},
        BmpShape{.name = "bitfields32_bgr_order_top_down", .bits = 32, .compression = 3,
                 .masks = {0xFF, 0xFF00, 0xFF0000}, .topDown = true},
        BmpShape{.name = "bitfields32_v4_alpha", .bits = 32, .compression = 3, .infoSize = 108,
                 .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .alpha = true},
        BmpShape{.name = "bitfields32_v5_alpha_top_down", .bits = 32, .compression = 3, .infoSize = 124,
                 .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .topDown = true, .alpha = true},
        BmpShape{.name = "bitfields16_565", .bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
        BmpShape{.name = "rgb16_555", .bits = 16}, BmpShape{.name = "palette8", .bits = 8},
        BmpShape{.name = "palette8_top_down", .bits = 8, .topDown = true}, BmpShape{.name = "palette4", .bits = 4},
        BmpShape{.name = "palette1", .bits = 1}, BmpShape{.name = "palette8_core_header", .bits = 8, .infoSize = 12}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BmpImage, FileSizeLongerThanThePixelsIsHonoured)
{
    // Some writers pad the picture; the next record starts after the padding.
    QByteArray bmp = makeBmp(BmpShape{.name = "rgb24"});
    // Bytes 2 to 5 hold the file size, raised here from 102 to 104 to match the two bytes added
    // next. If the reader stopped after the pixels, it would take the padding for the start of the
    // next descriptor length.
    qToLittleEndian<quint32>(quint32(bmp.size() + 2), bmp.data() + 2);
    bmp += QByteArray(2, '\0');
    const PictureRecords read = readPictureRecords(record("", bmp) + record("zoom9&9|", makeBmp(BmpShape{.name = "palette8", .bits = 8})));
    EXPECT_EQ(read.problem.english(), QString());
    ASSERT_EQ(read.records.size(), 2);
    EXPECT_EQ(read.records[1].displaySize, QSize(9, 9));
}

TEST(BmpImage, WritesTwentyFourBitsUnlessTransparent)
{
    // The format has an alpha channel even though no pixel uses it, so the writer must decide by
    // the pixel values.
    QImage opaque(7, 3, QImage::Format_ARGB32);
    opaque.fill(qRgba(10, 20, 30, 255));
    opaque.setPixel(6, 2, qRgba(200, 100, 50, 255));
    QImage transparent = opaque;
    // One pixel that is not opaque is enough to need 32 bits.
    transparent.setPixel(0, 0, qRgba(1, 2, 3, 128));
    for (const auto &[image, alpha] : {std::pair{opaque, false}, std::pair{transparent, true}}) {
        const QByteArray bmp = writeBmpImage(image);
        // Offsets from the start of the file: 28 is the bit count, 30 the compression, 22 the
        // height and 2 the file size. Compression 3 means that channel masks are given.
        EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), alpha ? 32 : 24);
        EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 30), alpha ? 3u : 0u);
        EXPECT_GT(qFromLittleEndian<qint32>(bmp.constData() + 22), 0) << "bottom-up rows";
        EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
        const BmpImage ours = readBmpImage(bmp);
        ASSERT_EQ(ours.problem.english(), QString());
        // The size reported by the reader is the number of bytes the BMP takes, here the whole
        // buffer.
        EXPECT_EQ(ours.size, bmp.size());
        // Another reader sees the same picture.
        const QImage theirs = QImage::fromData(bmp, "BMP");
        for (const QImage &read : {toQImage(ours.image), theirs}) {
            ASSERT_EQ(read.size(), image.size());
            EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

QImage picture(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

struct DescriptorCase {
    const char *name;
    std::optional<QSize> displaySize;
    const char *font;
    const char *text;
    // The expected descriptor without its zero padding, which the test adds.
    const char *descriptor;
};

void PrintTo(const DescriptorCase &c, std::ostream *os) { *os << c.name; }

class PictureDescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(PictureDescriptorTest, WritesAndReadsTheParts)
{
    const DescriptorCase &c = GetParam();
    PictureRecord r;
    r.picture = picture(4, 3, qRgb(9, 8, 7));
    r.displaySize = c.displaySize;
    r.textFont = QString::fromUtf8(c.font);
    r.text = QString::fromUtf8(c.text);
    // The record is written twice and the second copy is checked, so the reader must also get past
    // the first one correctly.
    const QByteArray file = writePictureRecords({r, r});
    EXPECT_EQ(qFromLittleEndian<qint32>(file.constData()), 255);
    QByteArray expected(c.descriptor);
    expected.append(255 - expected.size(), '\0');
    EXPECT_EQ(file.mid(4, 255), expected);

    const PictureRecords read = readPictureRecords(file);
    ASSERT_EQ(read.problem.english(), QString());
    ASSERT_EQ(read.records.size(), 2);
    const PictureRecord &back = read.records[1];
    // Text cannot be stored without a size, so a record with text and no size comes back with the
    // picture's own 4 x 3. Without text the size stays absent.
    EXPECT_EQ(back.displaySize, c.displaySize ? c.displaySize : (r.text.isEmpty() ? std::nullopt : std::optional(QSize(4, 3))));
    EXPECT_FALSE(back.sizeUnconvertible);
    EXPECT_EQ(back.text, r.text);
    EXPECT_EQ(back.textFont, r.text.isEmpty() ? QString() : r.textFont);
    EXPECT_EQ(back.picture, r.picture);
}

// The font ends at the first '&' after it, so a text such as "A&B" keeps its own ampersand.
INSTANTIATE_TEST_SUITE_P(
    Parts, PictureDescriptorTest,
    ::testing::Values(DescriptorCase{"none", std::nullopt, "", "", ""},
                      DescriptorCase{"size", QSize(600, 40), "", "", "zoom600&40|"},
                      DescriptorCase{"size_and_text", QSize(6, 4), "Arial@12@clRed@1", "Подпись",
                                     "zoom6&4|textArial@12@clRed@1&Подпись|"},
                      DescriptorCase{"ampersand_in_text", QSize(6, 4), "Arial@12@$00112233@0", "A&B",
                                     "zoom6&4|textArial@12@$00112233@0&A&B|"},
                      DescriptorCase{"text_brings_a_size", std::nullopt, "Arial@9@clBlack@0", "x",
                                     "zoom4&3|textArial@9@clBlack@0&x|"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureRecords, LongDescriptorIsCutBetweenCharacters)
{
    PictureRecord r;
    r.picture = picture(2, 2, qRgb(1, 1, 1));
    r.displaySize = QSize(6, 4);
    r.textFont = QStringLiteral("Arial@12@clRed@1");
    // 29 bytes before the text, then one byte and two-byte letters: byte 255 falls inside a letter.
    r.text = QStringLiteral("x") + QString(200, QChar(0x0416));
    const QByteArray file = writePictureRecords({r});
    // Skips the 4-byte length, leaving the descriptor of fixed size.
    const QByteArray descriptor = file.mid(4, 255);
    EXPECT_EQ(descriptor.size(), 255);
    EXPECT_EQ(descriptor.back(), '\0') << "the half letter is left out";
    const PictureRecords read = readPictureRecords(file);
    ASSERT_EQ(read.records.size(), 1);
    // 29 bytes and the "x" make 30, which leaves 225: 112 two-byte letters fill 224 of them and
    // the last byte stays zero. The closing '|' is lost too, so the reader must accept text that
    // runs to the end of the descriptor.
    EXPECT_EQ(read.records[0].text, QStringLiteral("x") + QString(112, QChar(0x0416)));
    EXPECT_EQ(read.records[0].displaySize, QSize(6, 4));
}

TEST(PictureRecords, NoPicturesIsAnEmptyFile)
{
    // The format has no file header or record count, so zero records are zero bytes, and reading
    // those is no error.
    EXPECT_EQ(writePictureRecords({}), QByteArray());
    const PictureRecords read = readPictureRecords(QByteArray());
    EXPECT_TRUE(read.records.isEmpty());
    EXPECT_EQ(read.problem.english(), QString());
}

TEST(PictureRecords, UnconvertibleSizeKeepsTheNaturalSizeAndGoesOn)
{
    const QByteArray bmp = makeBmp(BmpShape{.name = "rgb24"});
    // "abc" is not a number and 0 is not a usable width. The third record has a 10-byte
    // descriptor, which shows that the length is read from the file and not assumed to be 255.
    const PictureRecords read = readPictureRecords(record("zoomabc&6|", bmp) + record("zoom0&6|", bmp)
                                                   + record("zoom7&6|", bmp, 10));
    ASSERT_EQ(read.problem.english(), QString());
    ASSERT_EQ(read.records.size(), 3);
    for (int i = 0; i < 2; ++i) {
        // A size that was present but unusable stays distinguishable from one that was never
        // given: the flag is set, the value is empty, and hasSizePart() still holds.
        EXPECT_TRUE(read.records[i].sizeUnconvertible);
        EXPECT_FALSE(read.records[i].displaySize);
        EXPECT_TRUE(read.records[i].hasSizePart());
    }
    EXPECT_EQ(read.records[2].displaySize, QSize(7, 6)) << "a descriptor of another length";
}

struct DamageCase {
    const char *name;
    // A negative value counts from the other end: -2 keeps just the first 2 bytes of the second
    // record.
    int cutFromEnd;           // bytes taken off the end of a file of two records
    // Overwrites the length field alone; the bytes after it stay as they were built for 255.
    std::optional<qint32> secondLength;
    ReadReason why;
    qint64 into;              // where the damage is reported, from the start of the second record
    const char *english;      // a part of the reason as pramo-cli says it
};

void PrintTo(const DamageCase &c, std::ostream *os) { *os << c.name; }

class PictureDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PictureDamageTest, KeepsTheRecordsBefore)
{
    const DamageCase &c = GetParam();
    const QByteArray bmp = makeBmp(BmpShape{.name = "rgb24"});
    const QByteArray first = record("zoom3&2|", bmp);
    QByteArray second = record("", bmp);
    if (c.secondLength)
        qToLittleEndian<qint32>(*c.secondLength, second.data());
    // A full second record is 4 + 255 + 102 = 361 bytes, so a cut of 1 keeps 360 and -100 keeps
    // 100.
    const int keep = c.cutFromEnd < 0 ? -c.cutFromEnd : int(second.size()) - c.cutFromEnd;
    const PictureRecords read = readPictureRecords(first + second.left(keep));
    ASSERT_EQ(read.records.size(), 1);
    EXPECT_EQ(read.records[0].displaySize, QSize(3, 2));
    EXPECT_EQ(read.problem.reason, c.why) << qPrintable(read.problem.english());
    EXPECT_EQ(read.problem.picture, 2);
    // The position counts from the start of the file. For damage in the second BMP it is 361 + 259
    // = 620, where 259 is the length field plus the descriptor.
    EXPECT_EQ(read.problem.byte, first.size() + c.into);
    const QString english = QStringLiteral("picture 2 at byte %1: ").arg(first.size() + c.into);
    EXPECT_TRUE(read.problem.english().startsWith(english)) << qPrintable(read.problem.english());
    EXPECT_TRUE(read.problem.english().contains(QLatin1String(c.english))) << qPrintable(read.problem.english());
}

// Damage to the length or the descriptor is reported at the start of the record, and damage to the
// BMP where the BMP starts. In length_past_bmp the length of 300 still fits in the record, but it
// ends 45 bytes inside the picture, where no BMP signature stands.
INSTANTIATE_TEST_SUITE_P(
    Cuts, PictureDamageTest,
    ::testing::Values(
        DamageCase{"in_length", -2, std::nullopt, ReadReason::DescriptorLengthTruncated, 0, "truncated descriptor length"},
        DamageCase{"in_descriptor", -100, std::nullopt, ReadReason::DescriptorLengthTooLong, 0, "does not fit"},
        DamageCase{"in_bmp_header", -(4 + 255 + 20), std::nullopt, ReadReason::BmpHeaderTruncated, 259, "truncated BMP header"},
        DamageCase{"in_pixels", 1, std::nullopt, ReadReason::BmpPixelsTruncated, 259, "truncated BMP pixel data"},
        DamageCase{"huge_length", 0, 0x7FFFFFFF, ReadReason::DescriptorLengthTooLong, 0, "length 2147483647 does not fit"},
        DamageCase{"negative_length", 0, -1, ReadReason::DescriptorLengthTooLong, 0, "does not fit"},
        DamageCase{"length_past_bmp", 0, 300, ReadReason::NotBmp, 300 + 4, "no BMP picture"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(PictureRecords, LargeFileKeepsThePictureOrder)
{
    // Large enough for the pictures to be decoded on several threads.
    QList<PictureRecord> records;
    for (int i = 0; i < 6; ++i) {
        PictureRecord r;
        // Every picture has its own colour and display width, so a mix-up in the order shows in
        // both checks below.
        r.picture = picture(1024, 768, qRgb(i * 40, 255 - i * 40, 7));
        r.displaySize = QSize(10 + i, 20);
        records.append(r);
    }
    const QByteArray file = writePictureRecords(records);
    // Makes sure the file really is large. At three bytes a pixel, a picture takes 1024 * 768 * 3
    // = 2359296 bytes, and six take about 14 million, against the 8388608 asked for.
    ASSERT_GT(file.size(), 8 << 20);
    const PictureRecords read = readPictureRecords(file);
    ASSERT_EQ(read.problem.english(), QString());
    ASSERT_EQ(read.records.size(), records.size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read.records[i].displaySize, QSize(10 + i, 20));
        EXPECT_EQ(read.records[i].picture, records[i].picture) << "picture " << i;
    }
}

} // namespace

namespace {

// A 1-bit BMP header of the given size, with the pixel rows it claims when withPixels is set.
QByteArray oneBitBmp(qint32 width, qint32 height, bool withPixels)
{
    const qint64 stride = (qint64(width) + 31) / 32 * 4;
    // 64-bit arithmetic, because the sizes are chosen to be huge. Without pixels the file is just
    // 62 bytes, whatever width and height it claims.
    const qint64 pixels = withPixels ? stride * height : 0;
    // File header, info header and two palette entries. Zero filling leaves the compression at 0
    // and the first palette entry black, so the fields below are the ones that need a value.
    QByteArray bmp(14 + 40 + 8, '\0');
    char *p = bmp.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size() + pixels), p + 2);
    qToLittleEndian<quint32>(quint32(bmp.size()), p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(1, p + 28);
    qToLittleEndian<quint32>(0xFFFFFF, p + 58); // palette: black, white
    bmp.append(pixels, '\0');
    return bmp;
}

// A 1-bit picture of 20000 x 20000 takes 50 MB in a file and 1.6 GB decoded: the header alone
// decides, before any pixel memory is taken.
TEST(BmpImage, RefusesAPictureOverThePixelLimit)
{
    // The rows are absent as well, so getting PictureTooLarge and not a truncation error proves
    // that the limit is checked before the pixel data.
    const BmpImage header = readBmpImage(oneBitBmp(20000, 20000, false));
    EXPECT_EQ(header.problem.reason, ReadReason::PictureTooLarge) << qPrintable(header.problem.english());
    EXPECT_EQ(header.problem.size, QSize(20000, 20000));
    // The problem carries the limit that was exceeded, not the picture's own pixel count.
    EXPECT_EQ(header.problem.number, PictureLimits().pixels);
    EXPECT_TRUE(header.image.isNull());

    // Just over the limit with every pixel row present (12.5 MB here): measured, never decoded.
    const QByteArray over = oneBitBmp(10001, 10000, true);
    const BmpImage refused = readBmpImage(over);
    EXPECT_EQ(refused.problem.reason, ReadReason::PictureTooLarge) << qPrintable(refused.problem.english());
    EXPECT_TRUE(refused.image.isNull());
    // Inside a record file the same refusal ends the reading, but the small picture before it is
    // kept.
    const PictureRecords read = readPictureRecords(record("", makeBmp(BmpShape{.name = "rgb24"})) + record("", over));
    ASSERT_EQ(read.records.size(), 1);
    EXPECT_EQ(read.problem.reason, ReadReason::PictureTooLarge);
    EXPECT_EQ(read.problem.picture, 2);

    // The limit itself is allowed.
    EXPECT_EQ(readBmpImage(oneBitBmp(40, 25, true), 1000).image.size, QSize(40, 25));
    // 40 x 25 is exactly 1000 pixels: a limit of 1000 accepts it and 999 does not.
    EXPECT_EQ(readBmpImage(oneBitBmp(40, 25, true), 999).problem.reason, ReadReason::PictureTooLarge);
}

// The pixels become a QImage, which takes rows of up to (2^31 - 32) / 32 pixels; a wider one is
// refused as the image memory it cannot have. 2^26 one-bit pixels are an 8 MB file.
TEST(BmpImage, RefusesARowWiderThanAQImageTakes)
{
    // 2^26 is 67108864, one more than the widest row of 67108863. The reason is BmpNoMemory, so
    // the picture passed the pixel limit and failed at the image itself.
    const BmpImage wide = readBmpImage(oneBitBmp(1 << 26, 1, true));
    EXPECT_EQ(wide.problem.reason, ReadReason::BmpNoMemory) << qPrintable(wide.problem.english());
    EXPECT_TRUE(wide.image.isNull());
}

struct LimitCase {
    const char *name;
    // The first number limits the pixels of one picture, the second those of the whole file added
    // together.
    PictureLimits limits;  // the pictures are 5 x 3 = 15 pixels each
    int pictures;
    // Records read before the refusal; when there is one, the refused picture is number kept + 1.
    int kept;
    ReadReason why;
};

void PrintTo(const LimitCase &c, std::ostream *os) { *os << c.name; }

class PictureLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PictureLimitTest, StopsBeforeTheLimits)
{
    const LimitCase &c = GetParam();
    QByteArray file;
    for (int i = 0; i < c.pictures; ++i)
        file += record("", makeBmp(BmpShape{.name = "rgb24"}));
    const PictureRecords read = readPictureRecords(file, c.limits);
    EXPECT_EQ(read.records.size(), c.kept);
    EXPECT_EQ(read.problem.reason, c.why) << qPrintable(read.problem.english());
    if (c.why != ReadReason::None) {
        EXPECT_EQ(read.problem.picture, c.kept + 1);
        // The records are equally long, so file.size() / pictures is the size of one, 361 bytes.
        // With two kept, the refused BMP starts at 2 * 361 + 4 + 255 = 981.
        EXPECT_EQ(read.problem.byte, qint64(c.kept) * (file.size() / c.pictures) + 4 + 255);
    }
    for (const PictureRecord &r : read.records)
        EXPECT_EQ(r.picture.size(), QSize(kWidth, kHeight));
}

// Both limits are inclusive: three pictures of 15 pixels pass with 15 and 45. With 44 for the
// file, two use 30 and the third would make 45, so it is refused for the total although its own
// size is allowed.
INSTANTIATE_TEST_SUITE_P(
    Limits, PictureLimitTest,
    ::testing::Values(LimitCase{"within", {15, 45}, 3, 3, ReadReason::None},
                      LimitCase{"one_over_the_picture_limit", {14, 45}, 3, 0, ReadReason::PictureTooLarge},
                      LimitCase{"third_over_the_file_limit", {15, 44}, 3, 2, ReadReason::PicturesTooLarge},
                      LimitCase{"defaults_hold_many_small_pictures", {}, 127, 127, ReadReason::None}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
