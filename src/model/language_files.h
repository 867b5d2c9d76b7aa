#pragma once

#include <QString>
#include <QStringList>

// Language files are "*.lang" text tables (see texts::applyLanguageFile), found by name beside
// the executable, then in the program folder, then in the installed data folder (share/pramo
// beside the executable's bin/). The first folder that holds a name wins.
QStringList languageFolders();
// The names of the language files found, sorted, each once.
QStringList languageFileNames();
// What a language is called where one is chosen: "English" for "English.lang".
QString languageDisplayName(const QString &fileName);
// The file a name stands for; empty when no folder holds it or the name is not a plain file name.
QString languageFilePath(const QString &name);

// Replaces the interface texts with those of the named language file; an empty name keeps the
// built-in Russian texts. False when the file is not found or cannot be read; the texts are then
// left as they were.
bool applyLanguage(const QString &name);
