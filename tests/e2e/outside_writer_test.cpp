#include "program_instance.h"

#include "model/conflict_copies.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Another program writes the open collection's files while the window shows it, with no sync
// tool between them: the window follows, and the program writes nothing of its own.
namespace {

QByteArray plainText(const char *line) { return QByteArray("@&|Arial|10|0|clBlack\r\n") + line + "\r\n"; }

void writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::Truncate)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(OutsideWriter, TheWindowShowsWhatAnotherProgramWrote)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Дом"));
    QDir().mkpath(folder + QStringLiteral("/Res"));
    const QByteArray tree = "R|0|Дом|0|\r\nP|1|Покупки|2|MS@MSab12\r\n";
    writeFile(folder + QStringLiteral("/SpisTree.txt"), tree);
    writeFile(folder + QStringLiteral("/Res/MSab12"), plainText("молоко"));
    ProgramInstance program(folder);
    ASSERT_TRUE(program.show(QStringLiteral("0/0")));
    ASSERT_TRUE(program.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("text")).toString() == QStringLiteral("молоко");
    }));

    // In place, as an editor or a script writes, and a line added at the end of the tree.
    writeFile(folder + QStringLiteral("/Res/MScd34"), plainText("новый"));
    writeFile(folder + QStringLiteral("/Res/MSab12"), plainText("хлеб"));
    writeFile(folder + QStringLiteral("/SpisTree.txt"), "P|1|Добавленный|2|MS@MScd34\r\n", QIODevice::Append);

    EXPECT_TRUE(program.waitFor([](const QJsonObject &state) {
        return state.value(QStringLiteral("text")).toString() == QStringLiteral("хлеб")
            && state.value(QStringLiteral("current")).toString() == QStringLiteral("Покупки")
            && ProgramInstance::captions(state)
            == QStringList{QStringLiteral("Дом"), QStringLiteral("Покупки"), QStringLiteral("Добавленный")};
    }));
    EXPECT_EQ(readFile(folder + QStringLiteral("/Res/MSab12")), plainText("хлеб"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/SpisTree.txt")), tree + "P|1|Добавленный|2|MS@MScd34\r\n");
    EXPECT_TRUE(findConflictCopies(folder).empty());
    EXPECT_TRUE(program.running());
}

} // namespace
