#include "exchange/sample_collection.h"

#include "exchange/cherry_document.h"
#include "exchange/picture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray saved(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// What the exports write reads back pixel for pixel, with and without alpha; what a note links
// is read whatever its form, and a damaged picture is refused with a reason, never a crash.
TEST(PictureFiles, ReadWhatTheyWriteAndWhatOthersWrite)
{
    for (const bool alpha : {false, true}) {
        const RawImage image = sample::gradient(7, 5, alpha);
        const DecodedPicture back = decodePicture(writePng(image));
        ASSERT_EQ(back.image.size, image.size) << back.problem.toStdString();
        EXPECT_EQ(back.image.alpha, alpha);
        for (int i = 0; i < 35; ++i)
            EXPECT_EQ(back.image.pixels[size_t(i)], image.pixels[size_t(i)]) << i;
        const DecodedPicture bmp = decodePicture(writeBmp(image));
        ASSERT_EQ(bmp.image.size, image.size);
        EXPECT_EQ(bmp.image.pixels[size_t(34)], image.pixels[size_t(34)]);
    }

    QImage red(9, 4, QImage::Format_RGB32);
    red.fill(QColor(250, 0, 0));
    for (const char *format : {"JPG", "GIF", "BMP", "PNG"}) {
        const QByteArray bytes = saved(red, format, 100);
        if (bytes.isEmpty())
            continue; // a Qt without that writer
        const DecodedPicture back = decodePicture(bytes);
        ASSERT_EQ(back.image.size, QSize(9, 4)) << format << " " << back.problem.toStdString();
        const quint32 px = back.image.pixels[size_t(13)];
        EXPECT_GT((px >> 16) & 0xff, 230u) << format;
        EXPECT_LT((px >> 8) & 0xff, 20u) << format;
        EXPECT_EQ(px >> 24, 0xffu) << format;
    }

    const QByteArray jpeg = saved(red, "JPG", 90);
    ASSERT_FALSE(jpeg.isEmpty());
    for (const QByteArray &damaged : {jpeg.left(40), jpeg.left(4) + QByteArray(200, '\x7f'), QByteArray("\x89PNG\r\n\x1a\n", 8),
                                      QByteArray("text")}) {
        const DecodedPicture back = decodePicture(damaged);
        EXPECT_TRUE(back.image.isNull());
        EXPECT_FALSE(back.problem.isEmpty());
    }
    // A picture beyond the limit is refused from its header.
    EXPECT_TRUE(decodePicture(jpeg, 10).image.isNull());
    EXPECT_TRUE(decodePicture(writePng(sample::gradient(7, 5)), 10).image.isNull());
}

} // namespace

namespace {

// Inputs that once made the picture decoders misbehave: each is refused, or read, quietly.
TEST(PictureFiles, FuzzRegressionsAreReadQuietly)
{
    const QDir dir(QStringLiteral(PRAMO_TEST_SOURCE "/../fuzz/regressions/cherry_xml"));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const CherryDocument doc = readCherryXml(bytes, name);
        for (const CherryNode &n : doc.nodes) {
            for (const CherryNode::Object &o : n.objects)
                EXPECT_TRUE(decodePicture(o.png).image.isNull()) << name.toStdString();
        }
        EXPECT_TRUE(decodePicture(bytes).image.isNull()) << name.toStdString();
    }
}

} // namespace
