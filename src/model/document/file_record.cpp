#include "model/document/file_record.h"

#include "platform/safe_file.h"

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

bool FileRecord::heldBy(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != size)
        return false;
    if (info.lastModified() == modified)
        return true;
    QByteArray bytes;
    return readFileWhole(path, &bytes) == 0 && bytes.size() == size && hashOf(bytes) == hash;
}
