/*
 * The text table is shared by the whole process, so each test loads the defaults first, and those
 * that change an entry load them again at the end. The tests check length limits, the independence
 * of entries and replacement from a language file.
 */
#include "texts/texts.h"

#include <gtest/gtest.h>

TEST(Texts, ShortEntriesFitTheirLimit)
{
    texts::loadDefaultTexts();
    for (int i = 0; i < int(Txt::Count); ++i) {
        const Txt role = Txt(i);
        EXPECT_FALSE(texts::get(role).isEmpty()) << texts::roleName(role).toStdString();
        if (texts::isShort(role)) {
            EXPECT_LE(texts::get(role).size(), texts::kShortLimit) << texts::roleName(role).toStdString();
        }
    }
    // The 300 characters are cut to the limit rather than refused.
    texts::set(Txt::menu_open, QString(300, QLatin1Char('x')));
    EXPECT_EQ(texts::get(Txt::menu_open).size(), texts::kShortLimit);
    texts::loadDefaultTexts();
}

TEST(Texts, EqualTextsAreSeparateEntries)
{
    texts::loadDefaultTexts();
    EXPECT_EQ(tx(Txt::list_collection_name), tx(Txt::search_collection_name));
    texts::set(Txt::list_collection_name, QStringLiteral("Другое"));
    EXPECT_EQ(tx(Txt::search_collection_name), QStringLiteral("Имя сборника"));
    texts::loadDefaultTexts();
}

TEST(Texts, LanguageFileReplacesNamedRolesOnly)
{
    texts::loadDefaultTexts();
    // The input mixes a byte order mark, a comment, both line endings, an unknown role and a blank
    // line. Only the first equals sign splits a line, so main_caption becomes "Data=1".
    const QStringList replaced = texts::applyLanguageFile(
        "\xEF\xBB\xBF# comment\r\nmenu_open=Open collection\r\nno_such_role=x\n\nmain_caption=Data=1\n");
    EXPECT_EQ(replaced, (QStringList{"menu_open", "main_caption"}));
    EXPECT_EQ(tx(Txt::menu_open), QStringLiteral("Open collection"));
    EXPECT_EQ(tx(Txt::main_caption), QStringLiteral("Data=1"));
    EXPECT_EQ(tx(Txt::menu_exit), QStringLiteral("Выйти"));
    texts::loadDefaultTexts();
}
