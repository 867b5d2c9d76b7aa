#pragma once

#include <QFileDevice>

namespace FileError {
// The input/output error codes of the file-error message table, each with its text in the
// interface's language (fileErrorText): the classic operating-system numbers and the file layer's
// own. A value may carry the system's error number above the table's code too (below), which the
// fixed underlying type allows.
enum Code : int {
    None = 0,
    NotFound = 2,
    PathNotFound = 3,
    TooManyOpen = 4,
    AccessDenied = 5,
    InvalidAccess = 12,
    InvalidDrive = 15,
    CurrentFolder = 16,
    ReadFailed = 100,
    WriteFailed = 101,
    NotAssigned = 102,
    NotOpen = 103,
    NotOpenForInput = 104,
    NotOpenForOutput = 105,
    InvalidNumber = 106,
    WriteProtected = 150,
    // What readFileWhole refuses to read: anything but a regular file (a FIFO would block, a
    // device never ends), and a file larger than the bound its caller gives.
    NotRegular = 160,
    TooLarge = 161,
    // The file changed outside since the program read it: it was kept, and the write went into a
    // copy beside it.
    ChangedOutside = 170,
};
} // namespace FileError

// Above the table's code a code may carry the system's error number, where the table's text does
// not tell the cause by itself: a full disk, a quota and a file-size limit are all write errors,
// and the user needs to know which. A code is 0 exactly when there was no error.
constexpr int kFileErrorReasonShift = 16;
constexpr int fileErrorTableCode(int code) { return code & ((1 << kFileErrorReasonShift) - 1); }
// The system's error number a code carries; 0 when it carries none.
constexpr int fileErrorReason(int code) { return code >> kFileErrorReasonShift; }

// The code for the system's error number err; fallback is the table's code when err names none
// of its own (it may be 0, and then so is the answer).
FileError::Code fileErrorCodeFromErrno(int err, FileError::Code fallback = FileError::None);
// The code for a failed QFile/QSaveFile operation; errno is read right after the failure.
FileError::Code fileErrorCode(const QFileDevice &file, int savedErrno);
