#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

#include "platform/file_error.h"

// Replaces a file whole through a temporary file in the same folder, named after the file with a
// mark of our own: the old file is touched only when the new content is complete and synced, and
// the folder is synced after the rename, so that a saved file outlasts a power cut. The new file
// keeps the old one's permissions; a file that is new gets what the umask allows, narrowed to
// what the files beside it (or, where none are, those in the folder above) have.
// Returns 0, or the file error code of the failure.
FileError::Code writeFileWhole(const QString &path, const QByteArray &bytes);
// Writes a file that is not there yet, with the given permission bits (not the umask's), synced
// together with its folder. Nothing that exists is touched, not even a link; a failed write
// leaves nothing behind. Returns 0, or the file error code of the failure.
FileError::Code writeNewFile(const QString &path, const QByteArray &bytes, int permissions);
// The permission bits of a file (0600 when it can't be looked at): what a copy of it beside
// it gets, so that no one reads the copy who could not read the file.
int filePermissions(const QString &path);
// Renames a file or folder made complete beside its place into it, and syncs the folder, so that
// the move outlasts a power cut. Returns 0, or the file error code of the failure.
FileError::Code moveIntoPlace(const QString &from, const QString &to);
// Whether a file name is that of a temporary file of writeFileWhole.
bool isSaveLeftover(const QString &fileName);
// Removes, in folder (not below it), the temporary files that saves killed midway left behind:
// regular files of ours with that name only. Returns how many went.
int removeSaveLeftovers(const QString &folder);
// Reads a whole regular file of at most sizeLimit bytes. Returns 0, or the file error code
// (FileError::NotFound for a missing file, FileError::NotRegular for a FIFO, device or folder,
// checked on the opened file, FileError::TooLarge beyond the bound).
inline constexpr qint64 kReadWholeLimit = qint64(1) << 30;
FileError::Code readFileWhole(const QString &path, QByteArray *bytes, qint64 sizeLimit = kReadWholeLimit);
// Reads a regular file with readFileWhole's checks, handing take its bytes in order, a piece of at
// most pieceSize at a time, so that the whole file is never held; take returns false to stop
// early. The bound holds for what is read too: past it the reading stops with FileError::TooLarge,
// after take had the pieces up to it. Returns 0, or the file error code.
FileError::Code readFileInPieces(const QString &path, qint64 sizeLimit, const std::function<bool(QByteArrayView)> &take,
                     qsizetype pieceSize = qsizetype(1) << 18);
// Opens a regular file of at most sizeLimit bytes for reading, with readFileWhole's checks.
// Returns 0 with the open descriptor (the caller closes it) and the size, or the file error code.
FileError::Code openFileToRead(const QString &path, qint64 sizeLimit, int *fd, qint64 *size);
