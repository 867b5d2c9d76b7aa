#pragma once

#include <QByteArray>

namespace testenv {
// A picture record whose BMP has its headers and then `rest` zero bytes: enough to be measured,
// little or nothing to decode.
QByteArray pictureRecordWithBmpHeader(qint32 width, qint32 height, quint16 bits, int rest = 0);
}
