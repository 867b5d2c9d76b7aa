#pragma once

#include "formats/collection_list_file.h"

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
    // errorCode() 2, and nothing is written.
    LoadResult loadWithoutCreating();
    // 0, or the file error code; the list stays in memory either way. Refused (returns the
    // code of the failed read) after an unreadable load.
    int save();
    // save() of another list: the file gets list, the store keeps its own (the caller takes list
    // only once it is written).
    int write(const CollectionListFile &list);
    int errorCode() const;
    QString path() const;

    CollectionListFile &list();
    const CollectionListFile &list() const;

private:
    LoadResult read(bool createMissing);

    QString m_path;
    CollectionListFile m_list;
    int m_errorCode = 0;
    // The code of the failed read; while set, nothing is written over the file.
    int m_readErrorCode = 0;
};
