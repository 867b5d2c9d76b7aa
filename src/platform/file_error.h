#pragma once

#include <QFileDevice>

// The input/output error codes of the file-error message table: the classic operating-system
// numbers (2 file not found, 3 path not found, 4 too many open files, 5 access denied, ...) and the
// file layer's own (100 read error, 101 write error, 150 write-protected).
int fileErrorCodeFromErrno(int err);
// What readFileWhole refuses to read: anything but a regular file (a FIFO would block, a device
// never ends), and a file larger than the bound its caller gives.
constexpr int kFileErrorNotRegular = 160;
constexpr int kFileErrorTooLarge = 161;
// The code for a failed QFile/QSaveFile operation; errno is read right after the failure.
int fileErrorCode(const QFileDevice &file, int savedErrno);
