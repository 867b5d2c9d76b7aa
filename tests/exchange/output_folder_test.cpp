/*
 * Checks that writeNewFile() makes a file only at a name where nothing stands. One temporary
 * folder is set up with a plain file and two links, then a table of names is written to in turn.
 * After the loop the old file and the missing target of the dangling link are looked at again,
 * because a write through a link would show only there.
 */
#include "exchange/output_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A failed open gives a text of its own and not empty bytes, so the "empty" case cannot pass
    // without a file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Whatever stands at a name already, an export's file never replaces it nor writes through it.
TEST(WriteNewFile, WritesANewNameAndNothingThatIsThere)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    // The dangling link needs a target that does not exist.
    QFile::remove(elsewhere);
    const QString kept = dir.filePath(QStringLiteral("kept"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    ASSERT_TRUE(QFile::link(kept, dir.filePath(QStringLiteral("link"))));
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath(QStringLiteral("dangling"))));

    struct Case {
        const char *name;
        QByteArray bytes;
        bool written;
    };
    const Case cases[] = {
        {"new", QByteArray("заметка\n"), true},
        {"empty", QByteArray(), true},
        {"kept", QByteArray("replaced"), false},
        {"link", QByteArray("through"), false},
        {"dangling", QByteArray("through"), false},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        const ExchangeError error = writeNewFile(path, c.bytes);
        EXPECT_EQ(error.isSet(), !c.written) << c.name;
        if (c.written)
            EXPECT_EQ(contents(path), c.bytes) << c.name;
        else
            EXPECT_EQ(error.path, path) << c.name;
    }
    EXPECT_EQ(contents(kept), QByteArray("the user's"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

} // namespace
