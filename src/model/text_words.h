#pragma once

#include <QList>
#include <QStringView>

// A word of a text, by its place in it.
struct TextWord {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const TextWord &) const = default;
};

// The words of a text that spelling is checked on: runs of letters (with their marks), an
// apostrophe or a hyphen between two letters kept inside. A run that touches a digit or "_" is a
// code or a number, and a stretch between spaces that holds "@", "/", "\" or a dot between two
// letters is an address, a path or a file name: none of them is a word.
QList<TextWord> spellCheckedWords(QStringView text);
