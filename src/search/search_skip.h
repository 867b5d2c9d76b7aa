#pragma once

#include "formats/read_problem.h"

#include <QString>
#include <QtGlobal>

// Something a search could not read whole, so that its hits may be missing: a Res folder that
// can't be listed, a data file it could not or would not read, a tree file it refused or read in
// part. Missing files are no skip: there is nothing to search.
struct SearchSkip {
    enum class What { DataFolder, DataFile, TreeFile };
    What what = What::DataFile;
    QString path;
    // The file error code of the read (FileError::NotRegular for a Res that is no folder); 0 when
    // it was read in part.
    int fileError = 0;
    qint64 sizeLimit = 0; // the bound a file too large broke
    ReadProblem problem;  // where a tree file's reading stopped, when fileError is 0
};
