#pragma once

#include "search/search_request.h"
#include "search/search_skip.h"

#include <QString>
#include <vector>

struct DataFileEntry {
    QString path;
    qsizetype collection = 0; // index into the collections given to buildDataFileList
};

// The data files of the collections' Res folders, regular files only (none of a sync tool's, no
// conflict copy, no leftover of a save killed midway), each folder's files in name
// order compared without case (so the order does not depend on the file system); collections in
// the order given. A Res folder that exists and can't be listed goes to skips, when given.
std::vector<DataFileEntry> buildDataFileList(const std::vector<SearchCollection> &collections,
                                             std::vector<SearchSkip> *skips = nullptr);
