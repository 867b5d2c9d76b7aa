/*
 * Checks how files left in a folder by sync tools are recognised by name alone, and how a file
 * still being received is told by a temporary file beside it.
 */
#include "model/sync_tool_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SyncToolFiles, AreToldByTheirNames)
{
    // A conflict copy needs a name before the marker, then a date of eight digits and a time of
    // six: "20270103-060758" passes, "20270103-0607" does not. The .syncthing. prefix counts only
    // together with the .tmp ending.
    const struct {
        const char *name;
        bool tool;
        bool conflictCopy;
    } cases[] = {
        {".stfolder", true, false},
        {".stignore", true, false},
        {".stversions", true, false},
        {".sync", true, false},
        {".dropbox", true, false},
        {".dropbox.attr", true, false},
        {".syncthing.MSab12.tmp", true, false},
        {"~syncthing~SpisTree.txt.tmp", true, false},
        {"MSab12.sync-conflict-20270103-060758-SG54ANP", false, true},
        {"SpisTree.sync-conflict-20270103-060758-SG54ANP.txt", false, true},
        {"SpisTree.pramo-conflict-20270103-060758.txt", false, true},
        {"MSab12.pramo-conflict-20270103-060758", false, true},
        // Near misses are the user's.
        {"MSab12", false, false},
        {".syncthing.MSab12", false, false},
        {"stfolder", false, false},
        {".stfolder.txt", false, false},
        {"MSab12.sync-conflict-2027-SG54ANP", false, false},
        {"MSab12.pramo-conflict-20270103-0607", false, false},
        {".pramo-conflict-20270103-060758", false, false},
    };
    // Both functions are asked about each name, so the table also shows that no listed name is
    // taken for both kinds.
    for (const auto &c : cases) {
        EXPECT_EQ(isSyncToolFile(QString::fromUtf8(c.name)), c.tool) << c.name;
        EXPECT_EQ(isConflictCopy(QString::fromUtf8(c.name)), c.conflictCopy) << c.name;
    }
}

TEST(SyncToolFiles, AFileBeingReceivedHasItsTemporaryFileBeside)
{
    QTemporaryDir dir;
    EXPECT_FALSE(isBeingReceived(dir.path(), QStringLiteral("MSab12")));
    // Opening for writing creates the file, and empty is enough: its name decides. MSab12 itself
    // never exists here.
    QFile file(dir.filePath(QStringLiteral(".syncthing.MSab12.tmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(isBeingReceived(dir.path(), QStringLiteral("MSab12")));
    // The temporary file speaks only for the name inside its own, not for the whole folder.
    EXPECT_FALSE(isBeingReceived(dir.path(), QStringLiteral("MScd34")));
}
