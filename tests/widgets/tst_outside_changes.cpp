#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "model/tree_node.h"
#include "texts/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <sys/stat.h>
#include <utime.h>

// Files of the open collection that someone else changed after the program read them are never
// written over: they stay, and what the user had goes beside them.
namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\nP|1|Другой|2|MS@MScd34\r\n";
const QByteArray kText = "@&|Arial|10|0|clBlack\r\nтекст узла\r\n";
const QByteArray kOutside = "@&|Arial|10|0|clBlack\r\nтекст, записанный другой программой\r\n";

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A rewrite by someone else a moment later: the file's time moves on whatever the clock's grain.
void writeOutside(const QString &path, const QByteArray &bytes)
{
    write(path, bytes);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    const utimbuf times{st.st_atime + 5, st.st_mtime + 5};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

QStringList conflictCopies(const QString &path)
{
    const QFileInfo info(path);
    QStringList copies;
    for (const QString &name :
         QDir(info.path()).entryList({info.completeBaseName() + QStringLiteral(".pramo-conflict-*")}, QDir::Files))
        copies << QDir(info.path()).filePath(name);
    return copies;
}

} // namespace

class OutsideChangesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    void aDataFileChangedOutsideStaysAndTheEditGoesBeside_data()
    {
        QTest::addColumn<bool>("leaveTheNode"); // the save on leaving, or the save button
        QTest::newRow("leaving the node") << true;
        QTest::newRow("save button") << false;
    }

    void aDataFileChangedOutsideStaysAndTheEditGoesBeside()
    {
        QFETCH(bool, leaveTheNode);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        write(text, kText);
        write(folder + QStringLiteral("/Res/MScd34"), kText);
        QCOMPARE(::chmod(QFile::encodeName(text).constData(), 0640), 0);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QPlainTextEdit *viewer = workspace().plainViewer();
        viewer->moveCursor(QTextCursor::End);
        QTest::keyClicks(viewer, QStringLiteral(" mine"));

        writeOutside(text, kOutside);
        if (leaveTheNode)
            f.select(QStringLiteral("0/1"));
        else
            QVERIFY(workspace().nodeData().saveSelectedNodeData());

        QCOMPARE(f.read(text), kOutside);
        const QStringList copies = conflictCopies(text);
        QCOMPARE(copies.size(), 1);
        QVERIFY(f.read(copies[0]).contains(" mine"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copies[0]).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0640u);
        const QString told = f.dialogs.messages().last();
        QVERIFY2(told.contains(QStringLiteral("«Текст»")) && told.contains(QDir::toNativeSeparators(copies[0])),
                 qPrintable(told));
        QVERIFY(!collectionDocument().isModified());

        // The node shows what its file holds, and a save with no edit writes nothing.
        f.select(QStringLiteral("0/0"));
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
        QVERIFY(workspace().nodeData().saveSelectedNodeData());
        QCOMPARE(f.read(text), kOutside);
        QCOMPARE(conflictCopies(text).size(), 1);
    }

    // A second instance saved the node meanwhile: a save without an edit never puts the old
    // text back.
    void aSaveWithoutAnEditKeepsWhatAnotherInstanceSaved()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        write(text, kText);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        writeOutside(text, kOutside);
        workspace().nodeData().saveSelectedNodeData();
        QCOMPARE(f.read(text), kOutside);
    }

    void aTreeFileChangedOutsideStaysAndTheTreeGoesBeside()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString tree = folder + QStringLiteral("/SpisTree.txt");
        f.open(folder);
        const QByteArray outside = kTree + "P|1|Добавленный|2|MS@MSef56\r\n";
        writeOutside(tree, outside);
        QVERIFY(collectionModel().setData(collectionModel().index(0, 0), QStringLiteral("Переименованный")));
        QVERIFY(workspace().writeTreeFile());

        QCOMPARE(f.read(tree), outside);
        const QStringList copies = conflictCopies(tree);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].endsWith(QLatin1String(".txt")));
        QVERIFY(f.read(copies[0]).startsWith("R|0|Переименованный|0|\r\n"));
        QVERIFY(f.dialogs.messages().last().contains(QDir::toNativeSeparators(copies[0])));
        QVERIFY(!collectionDocument().isTreeModified());
    }

    // A file a sync tool is still receiving reads as damaged only because it is not complete: it
    // is shown as it is, never repaired, and read again once it arrives.
    void aHalfWrittenFileIsShownAsItIsAndReadAgain()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        const QByteArray half = "@&|Arial|10|0|clBlack\r\nначало \xd1";
        write(text, half);
        write(folder + QStringLiteral("/Res/MScd34"), kText);
        write(folder + QStringLiteral("/Res/.syncthing.MSab12.tmp"), kOutside.left(20));
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QVERIFY(f.dialogs.messages().last().endsWith(QDir::toNativeSeparators(text)));
        QVERIFY(workspace().plainViewer()->isReadOnly());
        QVERIFY(workspace().nodeData().saveSelectedNodeData());
        f.select(QStringLiteral("0/1"));
        QCOMPARE(f.read(text), half);
        QVERIFY(!QFileInfo::exists(text + QStringLiteral(".damaged")));

        // It arrives: the temporary file goes into its place.
        QFile::remove(folder + QStringLiteral("/Res/.syncthing.MSab12.tmp"));
        writeOutside(text, kOutside);
        f.select(QStringLiteral("0/0"));
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
        QVERIFY(!workspace().plainViewer()->isReadOnly());
    }
};

PRAMO_QTEST_MAIN(OutsideChangesTest)
#include "tst_outside_changes.moc"
