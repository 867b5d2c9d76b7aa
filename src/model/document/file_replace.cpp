/*
 * Chooses between overwriting the file and keeping both versions: FileRecord::heldBy() tells
 * whether it is still as recorded, and if not, the bytes go through writeNewFile() under a free
 * name.
 */
#include "model/document/file_replace.h"

#include "model/conflict_copy_name.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QFileInfo>

FileReplace replaceUnlessChanged(const QString &path, const std::optional<FileRecord> &record,
                                 const QByteArray &bytes, const QDateTime &now)
{
    FileReplace result;
    const QFileInfo info(path);
    // Only a file with something in it can be lost; in a folder's place the write fails as it
    // would anyway.
    const bool holdsSomething = info.isSymLink() || (info.isFile() && info.size() > 0);
    if (!holdsSomething || (record && record->heldBy(path))) {
        result.fileError = writeFileWhole(path, bytes);
        return result;
    }
    const int permissions = filePermissions(path);
    // Each pass moves the name's time on by one second; sixty taken names give WriteFailed.
    for (int second = 0; second < 60; ++second) {
        const QString copy = conflictCopyName(path, now.addSecs(second));
        const QFileInfo taken(copy);
        // exists() follows links and is false for a dangling one, whose name is taken all the
        // same.
        if (taken.exists() || taken.isSymLink())
            continue;
        result.fileError = writeNewFile(copy, bytes, permissions);
        if (result.fileError == 0)
            result.conflictCopy = copy;
        return result;
    }
    result.fileError = FileError::WriteFailed;
    return result;
}
