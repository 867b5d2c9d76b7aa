/*
 * Moves a data file from disk into memory with take and writes it out again with putBack, while
 * the caller holds the bytes between the two calls.
 */
#include "store/data_file_keeper.h"

#include "platform/file_error.h"
#include "platform/safe_file.h"
#include "model/document/collection_document.h"
#include "store/document_reports.h"

#include <QFile>

namespace DataFileKeeper {

std::optional<QByteArray> take(CollectionDocument &document, const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    if (readFileWhole(path, &bytes) != 0)
        return std::nullopt;
    // The bytes are returned even when the removal fails; the file then stays in the document's
    // record.
    if (QFile::remove(path))
        document.forgetFile(path);
    return bytes;
}

bool putBack(CollectionDocument &document, const DocumentReports &reports, const QString &path,
             const std::optional<QByteArray> &bytes)
{
    if (path.isEmpty() || !bytes)
        return true;
    // A file that came back meanwhile is someone else's: it stays, and ours goes beside it.
    const FileReplace replace = document.replaceFile(path, *bytes);
    if (replace.fileError || !replace.conflictCopy.isEmpty()) {
        reports.showFileError(replace.fileError ? replace.fileError : FileError::ChangedOutside, path);
        // A conflict copy is reported but still gives true, since the bytes did reach the disk.
        return replace.fileError == 0;
    }
    return true;
}

} // namespace DataFileKeeper
