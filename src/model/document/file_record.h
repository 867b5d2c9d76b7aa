#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// What the program last read from a file of the open collection, or wrote to it: enough to tell
// at the next write whether someone else changed the file meanwhile.
struct FileRecord {
    qint64 size = 0;
    QDateTime modified;
    // A hash of the bytes, cheap enough for a file of hundreds of megabytes; meant for this run
    // only, never stored.
    size_t hash = 0;

    // The hash of bytes taken a piece at a time, cut anywhere: the same as hashOf() of them all.
    class Hasher {
    public:
        void add(QByteArrayView piece);
        qint64 size() const { return m_size; }
        size_t hash() const;

    private:
        qint64 m_size = 0;
        size_t m_hash = 0;
        // The start of a block a piece did not fill.
        QByteArray m_held;
    };

    // The record of bytes just read from path or written to it; the time is the file's own.
    static FileRecord of(const QString &path, QByteArrayView bytes);
    static FileRecord of(const QString &path, const Hasher &read);
    static size_t hashOf(QByteArrayView bytes);

    // Whether the file still holds what was recorded. The same size and time say so without a
    // read; a file rewritten with the same size is read and its bytes compared, so that a copy
    // a sync tool or a second instance put back unchanged is no change.
    bool heldBy(const QString &path) const;
    // Whether bytes are the ones recorded.
    bool describes(QByteArrayView bytes) const { return bytes.size() == size && hashOf(bytes) == hash; }

    friend bool operator==(const FileRecord &, const FileRecord &) = default;
};
