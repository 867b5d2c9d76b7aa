#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Says whether a word is spelt right and what a wrong one may have meant. A word it has no
// dictionary for is right: what can't be judged is never marked.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    virtual bool isCorrect(QStringView word) = 0;
    // Best first; none for a word it has no dictionary for.
    virtual QStringList suggestions(QStringView word) = 0;
    // The word is right from now on, for as long as the checker lives.
    virtual void addWord(QStringView word) = 0;
};
