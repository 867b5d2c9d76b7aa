#include "model/document/file_record.h"

#include "platform/safe_file.h"

#include <QFileInfo>
#include <QHashFunctions>

#include <algorithm>

namespace {

// The bytes are hashed a block at a time, each block's hash seeding the next, so that a file read
// in pieces is hashed as it goes; the blocks are as large as the pieces a file is read in, so
// that a piece is seldom copied.
constexpr qsizetype kHashBlock = qsizetype(1) << 18;

size_t hashBlock(const char *data, qsizetype size, size_t seed) { return qHashBits(data, size_t(size), seed); }

} // namespace

void FileRecord::Hasher::add(QByteArrayView piece)
{
    m_size += piece.size();
    const char *p = piece.data();
    qsizetype left = piece.size();
    if (!m_held.isEmpty()) {
        const qsizetype take = std::min(left, kHashBlock - m_held.size());
        m_held.append(p, take);
        p += take;
        left -= take;
        if (m_held.size() < kHashBlock)
            return;
        m_hash = hashBlock(m_held.constData(), kHashBlock, m_hash);
        m_held.clear();
    }
    for (; left >= kHashBlock; p += kHashBlock, left -= kHashBlock)
        m_hash = hashBlock(p, kHashBlock, m_hash);
    if (left > 0)
        m_held.append(p, left);
}

size_t FileRecord::Hasher::hash() const
{
    return m_held.isEmpty() ? m_hash : hashBlock(m_held.constData(), m_held.size(), m_hash);
}

FileRecord FileRecord::of(const QString &path, QByteArrayView bytes)
{
    return {bytes.size(), QFileInfo(path).lastModified(), hashOf(bytes)};
}

FileRecord FileRecord::of(const QString &path, const Hasher &read)
{
    return {read.size(), QFileInfo(path).lastModified(), read.hash()};
}

size_t FileRecord::hashOf(QByteArrayView bytes)
{
    // Seeded alike from the start: the same bytes give the same hash throughout the run.
    Hasher hasher;
    hasher.add(bytes);
    return hasher.hash();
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
