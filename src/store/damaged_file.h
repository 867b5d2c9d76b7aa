#pragma once

#include "texts/texts.h"

#include <QString>

// A file of the open collection that was read with damage loses what was not read at its next
// rewrite: first it is copied beside itself, and the user is told why (why) and which file holds
// the copy (after keptText). When no copy can be made the user is told that too, and the file is
// never written over while the collection stays open. Returns whether the copy is kept.
bool KeepDamagedFile(const QString &path, const QString &why, Txt keptText);
// False for a damaged file that could not be copied aside.
bool MayWriteOver(const QString &path);
