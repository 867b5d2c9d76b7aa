#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// A copy that a sync tool or this program kept beside a file when two versions of it met:
// "NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT" or "NAME.pramo-conflict-YYYYMMDD-HHMMSS.EXT",
// the mark before the last extension, or at the end of a name that has none.
struct ConflictCopy {
    // Both relative to the collection folder, with "/": "Res/MSab12", "SpisTree.txt".
    QString original;
    QString copy;
    // When the copy's version was made, as its name says (local time).
    QDateTime when;
    // The short name of the machine whose version the copy holds; empty for this program's copies.
    QString device;

    bool operator==(const ConflictCopy &) const = default;
};

// What the file name says, with original and copy as bare names; nothing for any other name,
// a sync tool's temporary file of one included.
std::optional<ConflictCopy> parseConflictCopyName(const QString &name);

// The conflict copies in a collection folder and its Res, ordered by original and then by date.
// A folder that can't be read gives none.
std::vector<ConflictCopy> findConflictCopies(const QString &folder);
