#pragma once

#include <QString>

// The folder a file or folder dialog starts in: the given one when it exists, else its nearest
// existing parent, else the home folder. A dialog given a folder that doesn't exist shows its
// parent and offers the last part as a name to choose. An empty folder is left to the dialog.
QString existingStartFolder(const QString &folder);
