/*
 * Bridges the raw record format and records that hold a QImage. Reading leaves the parsing to
 * readRawPictureRecords and converts each picture; writing joins a head and a BMP for each record
 * that has a picture.
 */
#include "pictures/picture_records.h"

#include "pictures/bmp_writer.h"
#include "pictures/raw_qimage.h"

PictureRecords readPictureRecords(const QByteArray &bytes, const PictureLimits &limits)
{
    RawPictureRecords raw = readRawPictureRecords(bytes, limits);
    PictureRecords result;
    result.records.reserve(raw.records.size());
    for (PictureRecordOf<RawImage> &r : raw.records) {
        result.records.append({toQImage(std::move(r.picture)), r.displaySize, r.sizeUnconvertible,
                               std::move(r.textFont), std::move(r.text)});
    }
    // The problem travels beside the records, so a caller must check it even when the list isn't
    // empty.
    result.problem = std::move(raw.problem);
    return result;
}

QByteArray writePictureRecords(const QList<PictureRecord> &records)
{
    QByteArray out;
    for (const PictureRecord &r : records) {
        if (r.picture.isNull())
            continue;
        out += writePictureRecordHead(r.displaySize, r.picture.size(), r.textFont, r.text);
        out += writeBmpImage(r.picture);
    }
    return out;
}
