#pragma once

#include <QFileDevice>

// The input/output error codes of the file-error message table: the classic operating-system
// numbers (2 file not found, 3 path not found, 4 too many open files, 5 access denied, ...) and the
// file layer's own (100 read error, 101 write error, 150 write-protected).
//
// Above the table's code a code may carry the system's error number, where the table's text does
// not tell the cause by itself: a full disk, a quota and a file-size limit are all write errors,
// and the user needs to know which. A code is 0 exactly when there was no error.
constexpr int kFileErrorReasonShift = 16;
constexpr int fileErrorTableCode(int code) { return code & ((1 << kFileErrorReasonShift) - 1); }
// The system's error number a code carries; 0 when it carries none.
constexpr int fileErrorReason(int code) { return code >> kFileErrorReasonShift; }

// The code for the system's error number err; fallback is the table's code when err names none
// of its own (it may be 0, and then so is the answer).
int fileErrorCodeFromErrno(int err, int fallback = 0);
// What readFileWhole refuses to read: anything but a regular file (a FIFO would block, a device
// never ends), and a file larger than the bound its caller gives.
constexpr int kFileErrorNotRegular = 160;
constexpr int kFileErrorTooLarge = 161;
// The code for a failed QFile/QSaveFile operation; errno is read right after the failure.
int fileErrorCode(const QFileDevice &file, int savedErrno);
