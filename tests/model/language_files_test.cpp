#include "model/language_files.h"
#include "platform/program_folder.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The English file as the build puts it beside the program.
QByteArray englishFile()
{
    QFile f(QFileInfo(QStringLiteral(PRAMO_APP_PATH)).dir().filePath(QStringLiteral("English.lang")));
    // A file that can't be opened gives an empty array, which the test reports as a missing file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sorted, because a translation may change the word order: "%2 of %1" and "%1: %2" both give %1,
// %2. Repeats are kept, so a placeholder used once in one language and twice in the other still
// differs.
QStringList placeholders(const QString &text)
{
    QStringList found;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("%\\d")).globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

bool hasCyrillic(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

std::string name(Txt role) { return texts::roleName(role).toStdString(); }

} // namespace

TEST(EnglishLanguageFile, CoversEveryRoleOnce)
{
    const QByteArray content = englishFile();
    ASSERT_FALSE(content.isEmpty()) << "English.lang is not beside " << PRAMO_APP_PATH;
    texts::loadDefaultTexts();
    std::vector<QString> russian;
    for (int i = 0; i < int(Txt::Count); ++i)
        russian.push_back(texts::get(Txt(i)));

    const QStringList replaced = texts::applyLanguageFile(content);
    const QSet<QString> named(replaced.begin(), replaced.end());
    EXPECT_EQ(named.size(), replaced.size()) << "a role is named twice";
    // The file names the very roles the program has, so that a new text cannot go untranslated.
    for (int i = 0; i < int(Txt::Count); ++i) {
        const Txt role = Txt(i);
        EXPECT_TRUE(named.contains(texts::roleName(role))) << "no English text for " << name(role);
        const QString &english = texts::get(role);
        EXPECT_FALSE(english.isEmpty()) << name(role);
        EXPECT_EQ(placeholders(english), placeholders(russian[size_t(i)])) << name(role);
        // Texts that a name or number follows keep their closing space.
        EXPECT_EQ(english.endsWith(QLatin1Char(' ')), russian[size_t(i)].endsWith(QLatin1Char(' '))) << name(role);
    }
    EXPECT_EQ(replaced.size(), int(Txt::Count));
    // Only the built-in language's own name stays in Russian; the help documents and the example
    // are the language's own.
    for (int i = 0; i < int(Txt::Count); ++i) {
        const Txt role = Txt(i);
        if (role != Txt::settings_lang_builtin) {
            EXPECT_FALSE(hasCyrillic(texts::get(role))) << name(role) << " is still Russian";
        }
    }
    // The file dialogs take "name|patterns" pairs.
    for (const Txt role : {Txt::filter_text_files, Txt::filter_rtf_files, Txt::filter_png_files,
                           Txt::filter_picture_files, Txt::filter_all_files})
        EXPECT_FALSE(texts::get(role).contains(QLatin1Char('|'))) << name(role);
    texts::loadDefaultTexts();
}

TEST(LanguageFiles, FoundByPlainNameInTheProgramFolder)
{
    const QString own = programFilePath(QStringLiteral("Test.lang"));
    {
        // The inner block closes the file, so its text is on disk before it is listed, copied and
        // read.
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("menu_open=Open\n");
    }
    EXPECT_TRUE(languageFileNames().contains(QStringLiteral("Test.lang")));
    EXPECT_EQ(languageFilePath(QStringLiteral("Test.lang")), own);
    // A name from the settings file is never taken as a path.
    const QString elsewhere = QDir(programFolder()).filePath(QStringLiteral("sub/Other.lang"));
    QDir().mkpath(QFileInfo(elsewhere).path());
    // The copy exists, so "sub/Other.lang" and its absolute path must be refused for their form,
    // not because no file is there.
    QFile(own).copy(elsewhere);
    for (const QString &bad : {QStringLiteral("sub/Other.lang"), elsewhere, QStringLiteral("../Test.lang"),
                               QStringLiteral("Missing.lang"), QString()}) {
        EXPECT_TRUE(languageFilePath(bad).isEmpty()) << bad.toStdString();
    }

    texts::loadDefaultTexts();
    EXPECT_TRUE(applyLanguage(QStringLiteral("Test.lang")));
    EXPECT_EQ(tx(Txt::menu_open), QStringLiteral("Open"));
    // Without this reset, "Open" from the successful call would remain and hide whether the failed
    // call left the texts alone.
    texts::loadDefaultTexts();
    EXPECT_FALSE(applyLanguage(QStringLiteral("Missing.lang")));
    EXPECT_EQ(tx(Txt::menu_open), QStringLiteral("Открыть сборник"));
    // Removed by hand, because a leftover Test.lang would stay listed as a language of the
    // program.
    QFile::remove(own);
    QDir(QFileInfo(elsewhere).path()).removeRecursively();
}
