/*
 * Checks spell checking against the system's hunspell dictionaries together with a user word list
 * in a temporary folder. Enabling starts a load that finishes later, and until then no word counts
 * as misspelt, so tests wait for the load before expecting a mistake. Added words go to the list
 * file and are known to later Spelling objects, while ignored words stay with the object that was
 * told. Several tests put a folder where the list should be, to show that a word still counts as
 * right when it can't be stored.
 */
#include "model/spelling.h"

#include "formats/text_file_lines.h"
#include "platform/file_error.h"
#include "platform/spell_dictionaries.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests need this folder to yield exactly two dictionaries, and Russian words to be checked by
// them.
const QStringList kSystemFolders{QStringLiteral("/usr/share/hunspell")};

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SpellingTest : public ::testing::Test {
protected:
    QString listPath() const { return m_dir.filePath(QStringLiteral("Slovar.txt")); }
    // On, with its dictionaries in.
    std::unique_ptr<Spelling> loaded()
    {
        auto spelling = std::make_unique<Spelling>(kSystemFolders, listPath());
        spelling->setEnabled(true);
        // Without this wait a check for a misspelt word would fail, as everything passes as right
        // during the load.
        spelling->waitUntilLoaded();
        return spelling;
    }
    QTemporaryDir m_dir;
};

TEST_F(SpellingTest, DictionariesArriveFromTheEventLoopAndCheckWhileOn)
{
    Spelling spelling(kSystemFolders, listPath());
    EXPECT_EQ(spelling.dictionaries().size(), 2);
    // The spy has to exist before enabling, or it could miss the signal.
    QSignalSpy changed(&spelling, &Spelling::changed);
    spelling.setEnabled(true);
    // Nothing is misspelt before they are in.
    EXPECT_FALSE(spelling.isChecking());
    EXPECT_FALSE(spelling.isMisspelt(QStringLiteral("превет")));
    // Runs the event loop until the signal comes, for at most 20 seconds; a timeout gives false.
    ASSERT_TRUE(changed.wait(20000));
    ASSERT_TRUE(spelling.isChecking());
    EXPECT_TRUE(spelling.isMisspelt(QStringLiteral("превет")));
    EXPECT_FALSE(spelling.isMisspelt(QStringLiteral("привет")));
    EXPECT_TRUE(spelling.suggestions(QStringLiteral("превет")).contains(QStringLiteral("привет")));

    spelling.setEnabled(false);
    EXPECT_FALSE(spelling.isMisspelt(QStringLiteral("превет")));
}

TEST_F(SpellingTest, NoDictionariesNothingMisspelt)
{
    // The folder is never created, so the wait below must also return when there is nothing to
    // load.
    Spelling spelling({m_dir.filePath(QStringLiteral("none"))}, listPath());
    spelling.setEnabled(true);
    spelling.waitUntilLoaded();
    EXPECT_TRUE(spelling.dictionaries().isEmpty());
    EXPECT_FALSE(spelling.isMisspelt(QStringLiteral("превет")));
}

TEST_F(SpellingTest, TheWordListIsReadAndAddedToWhole)
{
    {
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The list starts with a UTF-8 byte order mark and mixes \r\n with \n. A mark taken as
        // part of the first word would leave "первуля" misspelt.
        f.write("\xEF\xBB\xBF" "первуля\r\nsecondo\n");
    }
    auto spelling = loaded();
    EXPECT_FALSE(spelling->isMisspelt(QStringLiteral("первуля")));
    EXPECT_FALSE(spelling->isMisspelt(QStringLiteral("secondo")));
    // Has to hold first, or the same word being right after the addition would prove nothing.
    ASSERT_TRUE(spelling->isMisspelt(QStringLiteral("третюля")));

    // Another run adds its word meanwhile: both stay.
    {
        QFile f(listPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("чужуля\r\n");
    }
    QSignalSpy failed(spelling.get(), &Spelling::wordListNotWritten);
    // "чужуля" reached the file after the load, so adding must start from the file as it is now,
    // not from the words read earlier. The second call must change nothing: the expected list
    // holds "третюля" once, at its end.
    spelling->addToDictionary(QStringLiteral("третюля"));
    spelling->addToDictionary(QStringLiteral("третюля"));
    EXPECT_FALSE(spelling->isMisspelt(QStringLiteral("третюля")));
    EXPECT_EQ(contents(listPath()), joinTextFileLines({QStringLiteral("первуля"), QStringLiteral("secondo"),
                                                        QStringLiteral("чужуля"), QStringLiteral("третюля")}));
    EXPECT_TRUE(failed.isEmpty());
    // And the next run knows it.
    EXPECT_FALSE(loaded()->isMisspelt(QStringLiteral("третюля")));
}

TEST_F(SpellingTest, AWordListThatCantBeReadIsNotReplaced)
{
    ASSERT_TRUE(QDir().mkpath(listPath()));
    auto spelling = loaded();
    QSignalSpy failed(spelling.get(), &Spelling::wordListNotWritten);
    spelling->addToDictionary(QStringLiteral("третюля"));
    // No event loop runs after the call, so the signal must be sent from within addToDictionary.
    // It carries the error code, then the path.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toInt(), int(FileError::NotRegular));
    EXPECT_EQ(failed[0][1].toString(), listPath());
    EXPECT_TRUE(QFileInfo(listPath()).isDir());
    // Right in this run all the same.
    EXPECT_FALSE(spelling->isMisspelt(QStringLiteral("третюля")));
}

// The load reads the list, which can't hold the word: the word is right all the same.
TEST_F(SpellingTest, AWordAddedWhileLoadingIsRightOnceLoaded)
{
    ASSERT_TRUE(QDir().mkpath(listPath()));
    Spelling spelling(kSystemFolders, listPath());
    spelling.setEnabled(true);
    // The word is held only in memory here, so the load's result must join the words added
    // meanwhile, not replace them.
    spelling.addToDictionary(QStringLiteral("третюля"));
    spelling.waitUntilLoaded();
    EXPECT_FALSE(spelling.isMisspelt(QStringLiteral("третюля")));
}

TEST_F(SpellingTest, SkippedWordsOnlyForThisRun)
{
    auto spelling = loaded();
    spelling->ignore(QStringLiteral("превет"));
    EXPECT_FALSE(spelling->isMisspelt(QStringLiteral("превет")));
    // Ignoring is case-sensitive: the capitalised form of the same word is still reported.
    EXPECT_TRUE(spelling->isMisspelt(QStringLiteral("Превет")));
    EXPECT_FALSE(QFileInfo::exists(listPath()));
    EXPECT_TRUE(loaded()->isMisspelt(QStringLiteral("превет")));
}

} // namespace
