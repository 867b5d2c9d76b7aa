/*
 * Checks that conflictCopyName puts a mark with the given time before the file's last extension,
 * or at the end where there is none, and leaves the folders of the path alone.
 */
#include "model/conflict_copy_name.h"

#include <gtest/gtest.h>

TEST(ConflictCopyName, TheMarkGoesBeforeTheLastExtensionOfTheNameItself)
{
    // Single digits on purpose: month 1, day 3 and 6:07 must come out padded as 20270103-060758,
    // the form the parser of these names expects.
    const QDateTime when(QDate(2027, 1, 3), QTime(6, 7, 58));
    const struct {
        const char *path;
        const char *copy;
    } cases[] = {
        {"/c/SpisTree.txt", "/c/SpisTree.pramo-conflict-20270103-060758.txt"},
        {"/c/Res/MSab12", "/c/Res/MSab12.pramo-conflict-20270103-060758"},
        {"/c/Sett", "/c/Sett.pramo-conflict-20270103-060758"},
        {"/c/list.old.txt", "/c/list.old.pramo-conflict-20270103-060758.txt"},
        // A dot in a folder's name or at the start of the file's is no extension.
        {"/c/v1.2/Res/MSab12", "/c/v1.2/Res/MSab12.pramo-conflict-20270103-060758"},
        {"/c/.hidden", "/c/.hidden.pramo-conflict-20270103-060758"},
        {"SpisS.txt", "SpisS.pramo-conflict-20270103-060758.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(conflictCopyName(QString::fromUtf8(c.path), when), QString::fromUtf8(c.copy)) << c.path;
}
