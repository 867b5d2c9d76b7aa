// A save killed at any moment leaves the complete old or the complete new file, and at most its
// own temporary file beside it, which the next opening of the folder removes.
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Two versions of a file, told apart by every byte; the data file is large enough that a kill
// lands inside its write.
QByteArray version(char fill, qsizetype size) { return QByteArray(size, fill); }

TEST(SafeFileCrash, AKilledSaveLeavesTheOldOrTheNewFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = dir.filePath(QStringLiteral("SpisTree.txt"));
    const QString data = dir.filePath(QStringLiteral("MSab12"));
    const QByteArray treeVersions[] = {version('a', 64 * 1024), version('b', 80 * 1024)};
    const QByteArray dataVersions[] = {version('c', 8 << 20), version('d', 12 << 20)};
    ASSERT_EQ(writeFileWhole(tree, treeVersions[0]), 0);
    ASSERT_EQ(writeFileWhole(data, dataVersions[0]), 0);

    QRandomGenerator random(20261221);
    for (int round = 0; round < 50; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves alternate between the versions until the kill.
            for (int i = 1;; ++i) {
                writeFileWhole(tree, treeVersions[i % 2]);
                writeFileWhole(data, dataVersions[i % 2]);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(2000, 60000)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        QByteArray bytes;
        ASSERT_EQ(readFileWhole(tree, &bytes), 0);
        EXPECT_TRUE(bytes == treeVersions[0] || bytes == treeVersions[1]) << "round " << round << ": tree file torn";
        ASSERT_EQ(readFileWhole(data, &bytes), 0);
        EXPECT_TRUE(bytes == dataVersions[0] || bytes == dataVersions[1]) << "round " << round << ": data file torn";

        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : left) {
            EXPECT_TRUE(name == QFileInfo(tree).fileName() || name == QFileInfo(data).fileName() || isSaveLeftover(name))
                << "round " << round << ": " << name.toStdString();
        }
        removeSaveLeftovers(dir.path());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "round " << round;
    }
}

} // namespace
