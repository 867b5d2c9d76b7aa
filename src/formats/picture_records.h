#pragma once

#include "formats/bmp_image.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// One picture of an image node as its data file stores it. Picture is the decoded picture: a
// RawImage here, a QImage for the widgets (pictures/picture_records.h).
template <typename Picture>
struct PictureRecordOf {
    // The source copy when the picture was resized or written on, otherwise the displayed picture.
    Picture picture;
    // The size part: the picture is displayed at this size, made from the source copy.
    std::optional<QSize> displaySize;
    // Read only: a size part whose numbers are not whole numbers from 1 to 65535; the picture
    // keeps its natural size and the user is told of a conversion error.
    bool sizeUnconvertible = false;
    // The text part: the text font description and the text written on the displayed picture;
    // the text is empty when the picture has none. A text is written with a size part, the
    // picture's own size when displaySize is not set.
    QString textFont;
    QString text;

    bool hasSizePart() const { return displaySize.has_value() || sizeUnconvertible; }
};

template <typename Picture>
struct PictureRecordsOf {
    QList<PictureRecordOf<Picture>> records;
    // Why reading stopped before the end of the file, with the picture and its byte; the records
    // before the damage are kept.
    ReadProblem problem;
};

using RawPictureRecords = PictureRecordsOf<RawImage>;

// Reading also stops, before any pixels are decoded, at a picture over the limit of one picture
// or one that would bring the pictures before it over the limit of a file.
RawPictureRecords readRawPictureRecords(const QByteArray &bytes, const PictureLimits &limits = PictureLimits());
// A record's descriptor with its length in front, all of the record but its picture. A text is
// written with a size part: displaySize, or the picture's own size when that is not set.
QByteArray writePictureRecordHead(const std::optional<QSize> &displaySize, QSize pictureSize,
                                  const QString &textFont, const QString &text);
