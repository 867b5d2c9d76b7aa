#pragma once

#include "formats/picture_records.h"

#include <QImage>

using PictureRecord = PictureRecordOf<QImage>;
using PictureRecords = PictureRecordsOf<QImage>;

// readRawPictureRecords with each picture as a QImage (Format_RGB32, or Format_ARGB32 when the
// picture carries alpha).
PictureRecords readPictureRecords(const QByteArray &bytes, const PictureLimits &limits = PictureLimits());
// Records without a picture are left out. No records give an empty file.
QByteArray writePictureRecords(const QList<PictureRecord> &records);
