/*
 * Builds a zero-filled record and writes only the fields that are needed, by byte offset and
 * little-endian on any host; the BMP begins at byte 259, after 4 + 255 bytes.
 */
#include "common/picture_record_fixture.h"

#include <QtEndian>

QByteArray testenv::pictureRecordWithBmpHeader(qint32 width, qint32 height, quint16 bits, int rest)
{
    QByteArray r(4 + 255 + 14 + 40 + rest, '\0');
    char *p = r.data();
    qToLittleEndian<qint32>(255, p);
    char *bmp = p + 4 + 255;
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(14 + 40 + 8, bmp + 10);
    qToLittleEndian<quint32>(40, bmp + 14);
    qToLittleEndian<qint32>(width, bmp + 18);
    qToLittleEndian<qint32>(height, bmp + 22);
    qToLittleEndian<quint16>(1, bmp + 26);
    qToLittleEndian<quint16>(bits, bmp + 28);
    return r;
}
