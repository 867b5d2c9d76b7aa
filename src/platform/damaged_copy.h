#pragma once

#include "platform/file_error.h"

#include <QString>

// Where a damaged file was copied before anything rewrites it.
struct DamagedCopy {
    QString path;       // the file that holds the copy; empty when none could be made
    FileError::Code fileError = FileError::None; // the file error code of the failed copy

    bool kept() const { return !path.isEmpty(); }
};

// Copies the file beside itself as "NAME.damaged", or "NAME.damaged.1", ".2", ... when that name
// is taken. An earlier copy is never overwritten; one that holds the same bytes already is the
// copy, so that opening the same damaged file again does not pile up copies.
DamagedCopy keepDamagedCopy(const QString &path);
