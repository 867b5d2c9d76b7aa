#pragma once

#include <QString>

// What sync tools leave in a folder they keep on several machines, by file name alone: their
// markers, settings and version folders (".stfolder", ".stignore", ".stversions", ".sync",
// ".dropbox*") and the temporary files they receive into (".syncthing.NAME.tmp",
// "~syncthing~NAME.tmp"). None of it is a collection's, nor ours to search, clean or delete.
bool isSyncToolFile(const QString &fileName);
// A file being received in place of fileName: it arrives under its name when complete.
bool isBeingReceived(const QString &folder, const QString &fileName);
// A conflict copy: "NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE[.EXT]" of a sync tool, or
// "NAME.pramo-conflict-YYYYMMDD-HHMMSS[.EXT]" of this program.
bool isConflictCopy(const QString &fileName);
