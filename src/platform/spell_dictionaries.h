#pragma once

#include "platform/word_script.h"

#include <QList>
#include <QString>
#include <QStringList>

// A dictionary of the spell checker: its name ("ru_RU") and its two files.
struct SpellDictionary {
    QString name;
    QString affixFile;
    QString wordFile;
    WordScript script = WordScript::None;

    bool operator==(const SpellDictionary &) const = default;
};

// Where dictionaries are looked for, in order: the folders of DICPATH (separated by ":"), as the
// checker's own tools read it, then the system's.
QStringList spellDictionaryFolders();
// The Russian and the English dictionary, each the first found in folder order: ru_RU and en_US
// where a folder has them, else another of the language (ru_UA, en_GB) by name. A dictionary is
// found only with both files.
QList<SpellDictionary> findSpellDictionaries(const QStringList &folders);
