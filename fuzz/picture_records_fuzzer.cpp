// Reads arbitrary bytes as an image node's data file; the pictures read must survive a rewrite.
#include "pictures/picture_records.h"

#include <cstdlib>

namespace {

// Checks that pictures read from arbitrary bytes survive being written and read again, aborting on
// a difference. Both images are converted to one format first, because QImage treats different
// storage formats as unequal.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PictureRecords read = readPictureRecords(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    qint64 pixels = 0;
    for (const PictureRecord &r : read.records)
        pixels += qint64(r.picture.width()) * r.picture.height();
    // Bounds the rewrite cost: 1024 x 1024 pixels in total still pass, one row more is skipped.
    if (pixels > 1 << 20)
        return 0;
    const PictureRecords again = readPictureRecords(writePictureRecords(read.records));
    if (again.problem.isSet() || again.records.size() != read.records.size())
        std::abort();
    for (qsizetype i = 0; i < read.records.size(); ++i) {
        if (!samePixels(read.records[i].picture, again.records[i].picture))
            std::abort();
        // Compared only where the input gave a size.
        if (read.records[i].displaySize && again.records[i].displaySize != read.records[i].displaySize)
            std::abort();
    }
    return 0;
}
