#pragma once

#include "platform/spell_checker.h"
#include "platform/spell_dictionaries.h"

#include <QList>
#include <memory>
#include <vector>

// The spell checker over Hunspell's dictionaries: a word goes to the dictionary of its alphabet,
// converted to the dictionary's own encoding (its SET line); a word of two alphabets, or of one
// without a dictionary, is right. Loading takes a noticeable part of a second: make it off the
// event loop, then use it on one thread.
class HunspellChecker : public SpellChecker {
public:
    // A dictionary that can't be read, or whose encoding this system can't convert to, is left out.
    explicit HunspellChecker(const QList<SpellDictionary> &dictionaries);
    ~HunspellChecker() override;

    // The dictionaries in use.
    QList<SpellDictionary> dictionaries() const;

    bool isCorrect(QStringView word) override;
    QStringList suggestions(QStringView word) override;
    void addWord(QStringView word) override;

private:
    class Language;
    Language *languageOf(QStringView word) const;

    std::vector<std::unique_ptr<Language>> m_languages;
};
