/*
 * Tests the program on a collection that two real syncthing daemons carry between two folders,
 * with one program window open on each. The fixture syncs a small collection from side 0 to side 1
 * before it starts either program, and the tests then write files behind the programs' backs and
 * compare three things: the files, their conflict copies and what the windows report. Syncthing
 * decides which of two edits keeps the file name, so the conflict tests never expect a particular
 * winner. Changes are polled for, as both the daemons and the windows follow with a delay.
 */
#include "program_instance.h"
#include "syncthing_pair.h"

#include "model/conflict_copies.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A line's fields are split by bars: the second is the level, the third the caption, and the last
// names the content file in Res after the @. So the second line is a node one level below the
// first, with its text in Res/MSab12.
const QByteArray kTree = "R|0|Дом|0|\r\nP|1|Покупки|2|MS@MSab12\r\n";

// A text node's file: a line with the font, then the text, both ended by CR LF.
QByteArray plainText(const char *line) { return QByteArray("@&|Arial|10|0|clBlack\r\n") + line + "\r\n"; }

// Returns nothing because ASSERT_TRUE needs a void function. A failure leaves this helper and
// marks the test failed, but the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// A file that isn't there reads as empty bytes, so the waits can call this before the file has
// arrived.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The contents of a file and of its conflict copies, in a collection folder.
QSet<QByteArray> versionsOf(const QString &folder, const QString &file)
{
    // Being a set, it holds equal contents once and forgets which of them has the original name,
    // so it compares equal whichever edit won.
    QSet<QByteArray> versions{readFile(QDir(folder).filePath(file))};
    for (const ConflictCopy &c : findConflictCopies(folder)) {
        if (c.original == file)
            versions.insert(readFile(QDir(folder).filePath(c.copy)));
    }
    // Empty bytes stand for a file that is missing or can't be read, which is no version.
    versions.remove(QByteArray());
    return versions;
}

bool hasConflictCopyOf(const QString &folder, const QString &file)
{
    const std::vector<ConflictCopy> copies = findConflictCopies(folder);
    return std::any_of(copies.begin(), copies.end(), [&](const ConflictCopy &c) { return c.original == file; });
}

// One collection kept on two machines: written on the first, synced to the second, and open in
// the program on both.
class TwoMachines : public ::testing::Test {
protected:
    // The order matters: the daemons are connected before the first file is written, and the
    // programs start only when both folders hold the whole collection. A failed assertion here
    // skips the test body, but TearDown still runs.
    void SetUp() override
    {
        const QString problem = m_sync.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        QDir(folder(0)).mkpath(QStringLiteral("Res"));
        writeFile(path(0, "SpisTree.txt"), kTree);
        writeFile(path(0, "Res/MSab12"), plainText("молоко"));
        ASSERT_TRUE(m_sync.scan(0));
        // The files arrive one by one: the program on the other side starts once both are there.
        ASSERT_TRUE(m_sync.waitUntilInSync([this] {
            return readFile(path(1, "SpisTree.txt")) == kTree && readFile(path(1, "Res/MSab12")) == plainText("молоко");
        }));
        // Each window shows the node.
        for (int side = 0; side < 2; ++side)
            m_programs[side] = std::make_unique<ProgramInstance>(folder(side));
        // A second loop, so that both programs start up side by side. Rows 0/0 are the first node
        // under the first top node, here the one whose text is in MSab12.
        for (int side = 0; side < 2; ++side)
            ASSERT_TRUE(m_programs[side]->show(QStringLiteral("0/0"), m_sync.within(10000))) << side;
    }
    void TearDown() override
    {
        // A slot is null when SetUp stopped before it made the program, and that failure has been
        // reported already.
        for (const auto &program : m_programs)
            EXPECT_TRUE(!program || program->running()) << "the program ended while the folder was synced";
    }

    QString folder(int side) const { return m_sync.folder(side); }
    QString path(int side, const char *relative) const
    {
        return QDir(folder(side)).filePath(QString::fromUtf8(relative));
    }
    // What the window on side shows now.
    QJsonObject shown(int side) const { return m_programs[side]->ask("state"); }
    static QString text(const QJsonObject &state) { return state.value(QStringLiteral("text")).toString(); }

    // Both machines change their copies while they can't reach each other, then meet again.
    void editApart(const std::function<void(int side)> &edit, const std::function<bool()> &done)
    {
        // Each daemon pauses its peer for itself alone, so both are told. The scans below run
        // while they are apart: both record their own edit before they meet, which makes the two
        // edits concurrent instead of one following the other.
        ASSERT_TRUE(m_sync.pause(0, true) && m_sync.pause(1, true));
        for (int side = 0; side < 2; ++side) {
            edit(side);
            ASSERT_TRUE(m_sync.scan(side));
        }
        ASSERT_TRUE(m_sync.pause(0, false) && m_sync.pause(1, false));
        ASSERT_TRUE(m_sync.waitUntilInSync(done));
    }

    // Declared before the programs and so destroyed after them: the windows are closed before the
    // daemons stop and the folders go.
    SyncthingPair m_sync;
    std::unique_ptr<ProgramInstance> m_programs[2];
};

TEST_F(TwoMachines, AnEditOnOneSideReachesTheOther)
{
    writeFile(path(0, "Res/MSab12"), plainText("хлеб"));
    ASSERT_TRUE(m_sync.scan(0));
    // The other side's window shows it, with no second version anywhere.
    EXPECT_TRUE(m_sync.waitUntilInSync([this] {
        return readFile(path(1, "Res/MSab12")) == plainText("хлеб") && text(shown(1)) == QStringLiteral("хлеб");
    }));
    EXPECT_TRUE(findConflictCopies(folder(1)).empty());
    for (int side = 0; side < 2; ++side) {
        // One state for all three checks, so they speak of the same moment.
        const QJsonObject state = shown(side);
        EXPECT_EQ(text(state), QStringLiteral("хлеб")) << side;
        EXPECT_EQ(ProgramInstance::marked(state), QStringList()) << side;
        EXPECT_EQ(ProgramInstance::filesInTwoVersions(state), QStringList()) << side;
    }
}

TEST_F(TwoMachines, BothEditsOfOneNodeAreKeptOnBothSides)
{
    const QSet<QByteArray> both{plainText("хлеб"), plainText("сыр")};
    // Side 0 writes one text and side 1 another into the same file. The wait ends when both
    // folders hold both texts and both windows mark the node.
    editApart([this](int side) { writeFile(path(side, "Res/MSab12"), plainText(side == 0 ? "хлеб" : "сыр")); },
              [&] {
                  return versionsOf(folder(0), QStringLiteral("Res/MSab12")) == both
                      && versionsOf(folder(1), QStringLiteral("Res/MSab12")) == both
                      && ProgramInstance::marked(shown(0)) == QStringList{QStringLiteral("Покупки")}
                      && ProgramInstance::marked(shown(1)) == QStringList{QStringLiteral("Покупки")};
              });
    // Both windows show the conflict: the node marked, the file listed in two versions, and the
    // text its file holds now.
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(hasConflictCopyOf(folder(side), QStringLiteral("Res/MSab12"))) << side;
        const QJsonObject state = shown(side);
        EXPECT_EQ(ProgramInstance::marked(state), QStringList{QStringLiteral("Покупки")}) << side;
        EXPECT_TRUE(ProgramInstance::filesInTwoVersions(state).contains(QStringLiteral("Res/MSab12"))) << side;
        // The winner isn't known, so the window's text is wrapped in the file format again and
        // compared with the file as it is now. It is polled because the window can lag behind the
        // file.
        EXPECT_TRUE(m_programs[side]->waitFor([&](const QJsonObject &now) {
            return plainText(text(now).toUtf8().constData()) == readFile(path(side, "Res/MSab12"));
        }, m_sync.within(5000))) << side;
    }
}

TEST_F(TwoMachines, BothTreeEditsKeepEveryNode)
{
    const auto nodeLines = [](const QString &folder) {
        QSet<QByteArray> lines;
        for (const QByteArray &version : versionsOf(folder, QStringLiteral("SpisTree.txt"))) {
            // Splitting at the line feed leaves the carriage return, which trimmed() removes. The
            // empty piece after the last line break also gets into the set and does no harm, as
            // the set is only asked for the two added lines.
            for (const QByteArray &line : version.split('\n'))
                lines.insert(line.trimmed());
        }
        return lines;
    };
    const QByteArray added[] = {"P|1|Альфа|2|MS@MSaaaa", "P|1|Бета|2|MS@MSbbbb"};
    editApart(
        [&](int side) {
            // The content file is written before the tree line that names it, so the tree never
            // points to a file that isn't there yet.
            writeFile(path(side, side == 0 ? "Res/MSaaaa" : "Res/MSbbbb"), plainText("новое"));
            writeFile(path(side, "SpisTree.txt"), kTree + added[side] + "\r\n");
        },
        [&] {
            for (int side = 0; side < 2; ++side) {
                const QSet<QByteArray> lines = nodeLines(folder(side));
                // The two lines may be in different versions of the tree file, one in the original
                // and one in its copy; nodeLines joins them.
                if (!lines.contains(added[0]) || !lines.contains(added[1]))
                    return false;
                if (!ProgramInstance::filesInTwoVersions(shown(side)).contains(QStringLiteral("SpisTree.txt")))
                    return false;
            }
            return true;
        });
    // No node is lost: each window shows the tree its file holds, and lists the other version.
    const auto captionsIn = [](const QByteArray &tree) {
        QStringList captions;
        for (const QByteArray &line : tree.split('\n')) {
            // "P|1|Альфа|2|MS@MSaaaa" gives five fields, and number 2 is the caption. The empty
            // piece after the last line break gives one field and is left out.
            const QList<QByteArray> fields = line.trimmed().split('|');
            if (fields.size() > 2)
                captions << QString::fromUtf8(fields[2]);
        }
        return captions;
    };
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(readFile(path(side, "Res/MSaaaa")), plainText("новое")) << side;
        EXPECT_EQ(readFile(path(side, "Res/MSbbbb")), plainText("новое")) << side;
        EXPECT_TRUE(hasConflictCopyOf(folder(side), QStringLiteral("SpisTree.txt"))) << side;
        // The file is read again in each round, so the window is compared with the tree of that
        // moment.
        EXPECT_TRUE(m_programs[side]->waitFor([&](const QJsonObject &state) {
            return ProgramInstance::captions(state) == captionsIn(readFile(path(side, "SpisTree.txt")));
        }, m_sync.within(5000))) << side;
        EXPECT_TRUE(ProgramInstance::filesInTwoVersions(shown(side)).contains(QStringLiteral("SpisTree.txt"))) << side;
    }
}

} // namespace
