#pragma once

#include "formats/collection_list_file.h"
#include "model/document/file_record.h"
#include "platform/file_error.h"

#include <QString>

// SpisS.txt in the program folder: read once, rewritten whole (writeFileWhole) after each edit.
// A file that exists but can't be read is never written over in this run.
class CollectionListStore {
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    explicit CollectionListStore(QString path); // default: programFilePath("SpisS.txt")
    static QString defaultPath();

    // Missing: the list starts empty and an empty file is written (errorCode() tells whether
    // that write failed). Unreadable: errorCode() is the file error code, the list is empty and
    // save() refuses to write for the rest of the run.
    LoadResult load();
    // load() for a reader that must change nothing on disk: a missing file is Missing with
    // errorCode() FileError::NotFound, and nothing is written.
    LoadResult loadWithoutCreating();
    // 0, or the file error code; the list stays in memory either way. Refused (returns the
    // code of the failed read) after an unreadable load.
    int save();
    // A file changed outside since it was read stays as it is: the list goes into a copy beside
    // it (conflictCopy()) and the code is FileError::ChangedOutside.
    // save() of another list: the file gets list, the store keeps its own (the caller takes list
    // only once it is written).
    int write(const CollectionListFile &list);
    FileError::Code errorCode() const;
    QString path() const;
    // Where the last write that found the file changed outside put the list; empty otherwise.
    QString conflictCopy() const { return m_conflictCopy; }

    CollectionListFile &list();
    const CollectionListFile &list() const;

private:
    LoadResult read(bool createMissing);

    QString m_path;
    CollectionListFile m_list;
    FileError::Code m_errorCode = FileError::None;
    // The code of the failed read; while set, nothing is written over the file.
    FileError::Code m_readErrorCode = FileError::None;
    // What the file held when last read or written.
    std::optional<FileRecord> m_record;
    QString m_conflictCopy;
};
