#include "model/text_words.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList wordsOf(const QString &text)
{
    QStringList words;
    for (const TextWord &w : spellCheckedWords(text))
        words << text.mid(w.start, w.length);
    return words;
}

TEST(TextWords, WordsAreLettersWithTheirInnerJoins)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"Привет, мир!", {"Привет", "мир"}},
        {"кто-нибудь don't it’s", {"кто-нибудь", "don't", "it’s"}},
        // A join at an edge is no part of the word.
        {"-начало конец- 'quoted' students'", {"начало", "конец", "quoted", "students"}},
        {"за́мок", {"за́мок"}},
        {"«ёлка»(и)\tпалка\u2029новая", {"ёлка", "и", "палка", "новая"}},
        // Numbers and code are no words; the rest of their stretch still is.
        {"abc123 2-й x_y 12 слов", {"слов"}},
        // Addresses, paths and file names, whole stretches between spaces.
        {"user@example.com http://a.b/c /usr/share файл.txt т.е. слово.", {"слово"}},
        {"", {}},
        {"  ... — ", {}},
    };
    for (const auto &[text, words] : cases)
        EXPECT_EQ(wordsOf(QString::fromUtf8(text)), words) << text;
}

TEST(TextWords, PlacesAreThoseOfTheText)
{
    const QList<TextWord> words = spellCheckedWords(QStringLiteral("  один, два"));
    EXPECT_EQ(words, (QList<TextWord>{{2, 4}, {8, 3}}));
}

} // namespace
