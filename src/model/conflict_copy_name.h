#pragma once

#include <QDateTime>
#include <QString>

// The name beside a file under which a version that could not go into the file is kept:
// "NAME.pramo-conflict-YYYYMMDD-HHMMSS.EXT", the mark before the last extension of the file's own
// name, or at its end when the name has none (a leading dot starts no extension). Sync tools name
// their conflict copies alike, so that one finder reads both.
QString conflictCopyName(const QString &path, const QDateTime &when);
