#include "model/document/file_record.h"

#include <QFileInfo>
#include <QHashFunctions>

FileRecord FileRecord::of(const QString &path, QByteArrayView bytes)
{
    return {bytes.size(), QFileInfo(path).lastModified(), hashOf(bytes)};
}

size_t FileRecord::hashOf(QByteArrayView bytes)
{
    // A fixed seed: the same bytes give the same hash throughout the run.
    return qHashBits(bytes.data(), size_t(bytes.size()), 0);
}
