#pragma once

#include "model/document/file_record.h"
#include "platform/file_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// What a replace of a file that someone else may have changed came to.
struct FileReplace {
    // Set when the file no longer held what was read: it was left as it is, and the bytes went
    // into this copy beside it.
    QString conflictCopy;
    FileError::Code fileError = FileError::None; // of the failed write, of the file or of its copy

    bool replaced() const { return conflictCopy.isEmpty() && fileError == 0; }
};

// Replaces the file whole with bytes when it still holds what was recorded of it, or when it
// holds nothing (not there, empty, or no file at all, where the write fails). A file that changed since, or one never read, is not ours to replace: it
// stays, and the bytes are kept beside it under conflictCopyName at now (the next free second
// when that name is taken), with the file's permissions.
FileReplace replaceUnlessChanged(const QString &path, const std::optional<FileRecord> &record,
                                 const QByteArray &bytes, const QDateTime &now = QDateTime::currentDateTime());
