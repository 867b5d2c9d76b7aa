/*
 * Checks spelling from the choice of dictionaries to the verdict on a word. wordScript tells which
 * alphabet a word is in, findSpellDictionaries picks a dictionary for Russian and one for English
 * out of the folders given, and HunspellChecker judges a word by the one that fits its letters.
 * What no dictionary fits counts as right, so a missing dictionary shows up only in the words
 * expected to be wrong. Several tests read the machine's own dictionaries through one shared
 * checker, and a word added to it stays for the tests that run later in the process.
 */
#include "common/test_env.h"
#include "platform/hunspell_checker.h"
#include "platform/spell_dictionaries.h"
#include "platform/word_script.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The dictionaries the set-up installs (hunspell-ru, hunspell-en-us), loaded once: a load takes
// a good part of a second.
HunspellChecker &systemChecker()
{
    // Built on the first call and kept until the process ends. The folder is named outright, so a
    // DICPATH in the environment doesn't change which dictionaries these tests see.
    static HunspellChecker checker(findSpellDictionaries({QStringLiteral("/usr/share/hunspell")}));
    return checker;
}

// Makes an empty file along with the folders above it. A failed assertion here ends only this
// helper: the test is marked as failed but goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(WordScript, TellsTheAlphabetOfTheLetters)
{
    // Hyphens, apostrophes, digits and a combining accent don't count as letters, so "12-34" has
    // no script and "за́мок" stays Cyrillic. Letters of a third alphabet give Mixed, even when the
    // word holds no others.
    const std::pair<const char *, WordScript> cases[] = {
        {"слово", WordScript::Cyrillic},  {"Ёлка", WordScript::Cyrillic}, {"word", WordScript::Latin},
        {"café", WordScript::Latin},      {"IT-отдел", WordScript::Mixed}, {"кoт", WordScript::Mixed}, // Latin o
        {"λόγος", WordScript::Mixed},     {"12-34", WordScript::None},     {"за́мок", WordScript::Cyrillic},
        {"don't", WordScript::Latin},
    };
    for (const auto &[word, script] : cases)
        EXPECT_EQ(wordScript(QString::fromUtf8(word)), script) << word;
}

TEST(SpellDictionaries, TheSystemsRussianAndEnglishAreFound)
{
    const QList<SpellDictionary> found = findSpellDictionaries(spellDictionaryFolders());
    // The Russian dictionary comes first and the English one second, whatever order the folders
    // list them in.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, QStringLiteral("ru_RU"));
    EXPECT_EQ(found[0].script, WordScript::Cyrillic);
    EXPECT_EQ(found[1].name, QStringLiteral("en_US"));
    EXPECT_EQ(found[1].wordFile, QStringLiteral("/usr/share/hunspell/en_US.dic"));
}

TEST(SpellDictionaries, PreferredNameFirstThenAnyOfTheLanguageThenFolderOrder)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    for (const char *file : {"a/en_GB.aff", "a/en_GB.dic", "a/ru_UA.aff", "a/ru_UA.dic", "b/en_US.aff",
                             "b/en_US.dic", "b/ru_RU.aff", "a/de_DE.aff", "a/de_DE.dic"})
        touch(dir.filePath(QLatin1String(file)));
    // en_US in a later folder beats en_GB; ru_RU without its word file is no dictionary.
    const QList<SpellDictionary> found = findSpellDictionaries({a, b});
    // Folder a offers ru_UA, en_GB and de_DE, folder b only en_US. German isn't asked for, ru_UA
    // stands in for the incomplete ru_RU, and two entries are left.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, QStringLiteral("ru_UA"));
    EXPECT_EQ(found[0].affixFile, a + QStringLiteral("/ru_UA.aff"));
    EXPECT_EQ(found[1].name, QStringLiteral("en_US"));
    EXPECT_EQ(found[1].wordFile, b + QStringLiteral("/en_US.dic"));
    EXPECT_TRUE(findSpellDictionaries({dir.filePath(QStringLiteral("none"))}).isEmpty());
}

TEST(SpellDictionaries, DicpathComesBeforeTheSystemsFolders)
{
    // The empty entry between the two colons must be dropped, not kept as a folder with no name.
    qputenv("DICPATH", "/opt/one::/opt/two");
    const QStringList folders = spellDictionaryFolders();
    // Unset before the first assertion: a failing ASSERT returns at once and would leave the
    // variable to the tests that follow.
    qunsetenv("DICPATH");
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders.mid(0, 3),
              QStringList({QStringLiteral("/opt/one"), QStringLiteral("/opt/two"), QStringLiteral("/usr/share/hunspell")}));
}

TEST(HunspellChecker, EachWordInTheDictionaryOfItsLetters)
{
    const std::pair<const char *, bool> cases[] = {
        {"привет", true},  {"превет", false}, {"Москва", true},   {"москва", false}, {"кто-нибудь", true},
        {"ёлка", true},    {"за́мок", true},   {"hello", true},    {"helo", false},   {"HELLO", true},
        {"don't", true},   {"don’t", true},   {"well-known", true},
        // Two alphabets, another alphabet, or longer than any word: not judged.
        {"IT-отдел", true}, {"кoт", true}, {"λόγος", true}, {"", true},
    };
    for (const auto &[word, right] : cases)
        EXPECT_EQ(systemChecker().isCorrect(QString::fromUtf8(word)), right) << word;
    // No dictionary holds eighty times "q", so only the limit on length can make this right.
    EXPECT_TRUE(systemChecker().isCorrect(QString(80, QLatin1Char('q'))));
}

TEST(HunspellChecker, SuggestsInTheWordsLanguage)
{
    // Looks for one word among the suggestions, because their number and order depend on the
    // installed dictionary.
    EXPECT_TRUE(systemChecker().suggestions(QStringLiteral("превет")).contains(QStringLiteral("привет")));
    EXPECT_TRUE(systemChecker().suggestions(QStringLiteral("helo")).contains(QStringLiteral("hello")));
    EXPECT_TRUE(systemChecker().suggestions(QStringLiteral("IT-атдел")).isEmpty());
}

TEST(HunspellChecker, AddedWordsAreRightInTheirCaseForms)
{
    HunspellChecker &checker = systemChecker();
    // The added word must be unknown beforehand, or the checks below would pass without addWord.
    // It stays in the shared checker, so no other test may count on its being wrong.
    ASSERT_FALSE(checker.isCorrect(QStringLiteral("пупырка")));
    checker.addWord(QStringLiteral("пупырка"));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("пупырка")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Пупырка")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("пупырко")));
}

// A dictionary kept in KOI8-R: the words go in and the suggestions come out converted.
TEST(HunspellChecker, ConvertsToTheDictionarysEncoding)
{
    const QString folder = testenv::dataPath(QStringLiteral("spelling"));
    HunspellChecker checker({SpellDictionary{QStringLiteral("ru_KOI"), folder + QStringLiteral("/ru_KOI.aff"),
                                             folder + QStringLiteral("/ru_KOI.dic"), WordScript::Cyrillic}});
    // A checker that loaded nothing calls each word right, and the positive checks below would
    // then prove nothing.
    ASSERT_EQ(checker.dictionaries().size(), 1);
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("молоко")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("КОТ")));
    // KOI8-R keeps ё at A3, away from its other Russian letters at C0 to FF, so it is worth a
    // check of its own.
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("ёж")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("кит")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("кит")).contains(QStringLiteral("кот")));
    // No dictionary for Latin letters here, and KOI8-R has no Ukrainian "ї": neither is judged.
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("helo")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("кїт")));
}

TEST(HunspellChecker, WithoutDictionariesNothingIsWrong)
{
    HunspellChecker checker({});
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("превет")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("превет")).isEmpty());
}

} // namespace
