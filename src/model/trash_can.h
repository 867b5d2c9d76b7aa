#pragma once

#include <QString>

// Whether QFile::moveToTrash has a trash to move into. Where it can make none it takes the current
// folder for one and "trashes" into ./files, so a trash is only taken when the home trash is there
// or can be made, in a data folder that is made private to the user where it is missing.
bool trashUsable();
// Moves path to the trash when there is one; false when it stays where it is.
bool moveToTrashIfUsable(const QString &path);
