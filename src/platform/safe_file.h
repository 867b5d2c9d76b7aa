#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole through a temporary file in the same folder: the old file is touched only
// when the new content is complete. Returns 0, or the file error code of the failure.
int writeFileWhole(const QString &path, const QByteArray &bytes);
// Reads a whole regular file of at most sizeLimit bytes. Returns 0, or the file error code (2 for
// a missing file, kFileErrorNotRegular for a FIFO, device or folder, checked on the opened file,
// kFileErrorTooLarge beyond the bound).
inline constexpr qint64 kReadWholeLimit = qint64(1) << 30;
int readFileWhole(const QString &path, QByteArray *bytes, qint64 sizeLimit = kReadWholeLimit);
