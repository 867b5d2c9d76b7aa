#include "model/document/file_record.h"

#include <gtest/gtest.h>

// A file hashed as it is read, in pieces of any size, has the hash of its bytes whole: pieces
// that end inside a block, on a block's end, and pieces longer than several blocks.
TEST(FileRecordHasher, PiecesCutAnywhereHashAsTheWhole)
{
    QByteArray bytes(3 * (1 << 18) + 777, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 131 % 251);
    for (const qsizetype piece : {qsizetype(1) << 18, qsizetype(1000), qsizetype(100000), qsizetype(1) << 20, bytes.size()}) {
        FileRecord::Hasher hasher;
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            hasher.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        EXPECT_EQ(hasher.size(), bytes.size()) << piece;
        EXPECT_EQ(hasher.hash(), FileRecord::hashOf(bytes)) << piece;
    }

    // A byte changed in a later block, or one byte fewer, is another hash.
    QByteArray changed = bytes;
    changed[2 * (1 << 18) + 5] ^= 1;
    EXPECT_NE(FileRecord::hashOf(changed), FileRecord::hashOf(bytes));
    EXPECT_NE(FileRecord::hashOf(QByteArrayView(bytes).chopped(1)), FileRecord::hashOf(bytes));
    EXPECT_EQ(FileRecord::Hasher().hash(), FileRecord::hashOf(QByteArray()));
}
