#include "formats/picture_records.h"

#include "formats/bmp_image.h"
#include "formats/decimal_text.h"
#include "formats/field.h"

#include <QtEndian>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr qint32 kDescriptorSize = 255;
// Below this many bytes the pictures decode on the calling thread alone.
constexpr qint64 kParallelFrom = 8 << 20;
const QChar kBar(QLatin1Char('|'));
const QChar kAmp(QLatin1Char('&'));

void parseDescriptor(QByteArray bytes, PictureRecordOf<RawImage> &r)
{
    // The filler after the text is zero bytes; it belongs to no part.
    while (!bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    const QString text = QString::fromUtf8(bytes);
    const QString size = getField(text, kBar, 1);
    if (size.contains(QLatin1String("zoom"))) {
        const QString rest = size.mid(4);
        const auto w = decimalValue(getField(rest, kAmp, 1), 1, 65535);
        const auto h = decimalValue(getField(rest, kAmp, 2), 1, 65535);
        if (w && h)
            r.displaySize = QSize(int(*w), int(*h));
        else
            r.sizeUnconvertible = true;
    }
    const QString part = getField(text, kBar, 2);
    if (part.contains(QLatin1String("text"))) {
        const QString rest = part.mid(4);
        const qsizetype amp = rest.indexOf(kAmp);
        // The text runs to the end of the part, so that an "&" in it survives.
        r.textFont = amp < 0 ? rest : rest.left(amp);
        r.text = amp < 0 ? rest : rest.mid(amp + 1);
    }
}

ReadProblem damaged(int record, qint64 offset, ReadProblem why)
{
    why.picture = record;
    why.byte = offset;
    return why;
}

ReadProblem damaged(int record, qint64 offset, ReadReason why, qint64 number = 0)
{
    ReadProblem problem;
    problem.reason = why;
    problem.number = number;
    return damaged(record, offset, problem);
}

} // namespace

RawPictureRecords readRawPictureRecords(const QByteArray &bytes, const PictureLimits &limits)
{
    // First every record is delimited, then the pictures are decoded, on several threads when
    // there is much to decode: most of the time goes into filling fresh image memory.
    struct Picture {
        QByteArrayView bmp;
        qint64 offset;
    };
    RawPictureRecords result;
    std::vector<Picture> pictures;
    const qint64 n = bytes.size();
    qint64 pos = 0;
    qint64 totalPixels = 0;
    while (pos < n) {
        const int number = int(result.records.size()) + 1;
        if (n - pos < 4) {
            result.problem = damaged(number, pos, ReadReason::DescriptorLengthTruncated);
            break;
        }
        const qint64 length = qFromLittleEndian<qint32>(bytes.constData() + pos);
        if (length < 0 || length > n - pos - 4) {
            result.problem = damaged(number, pos, ReadReason::DescriptorLengthTooLong, length);
            break;
        }
        PictureRecordOf<RawImage> record;
        parseDescriptor(bytes.mid(pos + 4, length), record);
        const qint64 picturePos = pos + 4 + length;
        const BmpImage bmp = measureBmpImage(QByteArrayView(bytes).sliced(picturePos), limits.pixels);
        if (bmp.problem.isSet()) {
            result.problem = damaged(number, picturePos, bmp.problem);
            break;
        }
        const qint64 pixels = qint64(bmp.pixelSize.width()) * bmp.pixelSize.height();
        if (pixels > limits.filePixels - totalPixels) {
            result.problem = damaged(number, picturePos, ReadReason::PicturesTooLarge, limits.filePixels);
            break;
        }
        totalPixels += pixels;
        result.records.append(std::move(record));
        pictures.push_back({QByteArrayView(bytes).sliced(picturePos, bmp.size), picturePos});
        pos = picturePos + bmp.size;
    }

    std::vector<ReadProblem> errors(pictures.size());
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t i = next++; i < pictures.size(); i = next++) {
            BmpImage bmp = readBmpImage(pictures[i].bmp, limits.pixels);
            result.records[qsizetype(i)].picture = std::move(bmp.image);
            errors[i] = std::move(bmp.problem);
        }
    };
    const size_t threads = n < kParallelFrom ? 1 : std::min<size_t>(pictures.size(), std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> helpers;
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(decode);
        decode();
    }
    // A picture that could not be decoded ends the file there, as damage does.
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (errors[i].isSet()) {
            result.problem = damaged(int(i) + 1, pictures[i].offset, errors[i]);
            result.records.resize(qsizetype(i));
            break;
        }
    }
    return result;
}

QByteArray writePictureRecordHead(const std::optional<QSize> &displaySize, QSize pictureSize,
                                  const QString &textFont, const QString &text)
{
    QString descriptor;
    // The reader looks for a text part only after a size part, so text brings one.
    const std::optional<QSize> size = displaySize ? displaySize
        : text.isEmpty()                          ? std::nullopt
                                                  : std::optional<QSize>(pictureSize);
    if (size)
        descriptor += QLatin1String("zoom") + QString::number(size->width()) + kAmp + QString::number(size->height()) + kBar;
    if (!text.isEmpty())
        descriptor += QLatin1String("text") + textFont + kAmp + text + kBar;
    QByteArray bytes = descriptor.toUtf8();
    if (bytes.size() > kDescriptorSize) {
        // Cut before the character that would not fit whole, never inside its byte sequence.
        qsizetype end = kDescriptorSize;
        while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    bytes.append(kDescriptorSize - bytes.size(), '\0');
    char length[4];
    qToLittleEndian<qint32>(kDescriptorSize, length);
    return QByteArray(length, 4) + bytes;
}
