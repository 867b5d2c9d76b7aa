#pragma once

#include <QString>
#include <QStringList>

// The program's own read-only files (help documents, language files, the example notebook) lie
// beside the executable in a build or a portable copy, and in share/pramo of the install prefix.
// Neither depends on the folder the program was started from.
QStringList dataFolders(const QString &executableFolder);
// dataFolders() of the running executable.
QStringList dataFolders();

// A help file name without a folder is looked up beside the executable, then in the program
// folder, then in share/pramo; when none holds it, the program folder's path is given, so that a
// reader says which file is missing. A name with a folder is taken as it stands, from the current
// folder. The answer is always absolute, so no name reads as an option of the reader.
QString findHelpFile(const QString &name, const QString &executableFolder, const QString &programFolder);
// findHelpFile() for the running executable and programFolder().
QString findHelpFile(const QString &name);
