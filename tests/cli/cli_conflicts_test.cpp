/*
 * Builds two collections under one folder, one with two conflict copies and one with none, and
 * runs pramo-cli conflicts on them. The single test checks three outcomes, each with its own exit
 * code: copies found, no copies, and a folder that doesn't exist.
 */
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this helper, and the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

TEST(CliConflicts, ListsTheCopiesOfEveryCollectionAndSaysWhenThereAreNone)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("Дом/Res"));
    root.mkpath(QStringLiteral("Сад/Res"));
    writeFile(root.filePath(QStringLiteral("Дом/SpisTree.txt")), "R|0|Дом|0|\r\nP|1|Покупки|2|MS@MSab12\r\n");
    writeFile(root.filePath(QStringLiteral("Дом/Res/MSab12")), "@&|Arial|10|0|clBlack\r\nмолоко\r\n");
    writeFile(root.filePath(QStringLiteral("Дом/Res/MSab12.sync-conflict-20270103-060758-SG54ANP")), "x");
    writeFile(root.filePath(QStringLiteral("Дом/SpisTree.pramo-conflict-20270103-070000.txt")), "x");
    writeFile(root.filePath(QStringLiteral("Сад/SpisTree.txt")), "R|0|Сад|0|\r\n");

    const CliRun found = runCli({QStringLiteral("conflicts"), dir.path()});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    // Node "Покупки" is found through its data reference MS@MSab12. A copy of the tree file
    // belongs to no node, so its caption stays empty, as does the last field when the name ends
    // with the time.
    EXPECT_EQ(found.out, "Дом\tПокупки\tRes/MSab12\tRes/MSab12.sync-conflict-20270103-060758-SG54ANP\t"
                         "2027-01-03 06:07:58\tSG54ANP\n"
                         "Дом\t\tSpisTree.txt\tSpisTree.pramo-conflict-20270103-070000.txt\t2027-01-03 07:00:00\t\n");

    const CliRun none = runCli({QStringLiteral("conflicts"), root.filePath(QStringLiteral("Сад"))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");

    const CliRun missing = runCli({QStringLiteral("conflicts"), root.filePath(QStringLiteral("нет"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err.rfind("pramo-cli conflicts: ", 0), 0u) << missing.err;
}

} // namespace
