/*
 * Drives the main window over a collection written to disk and checks what happens when a tree or
 * data file changes behind its back. A test lays out the files, opens the collection, often
 * selects a node or makes an edit, and then rewrites a file through writeOutside. From there it
 * either saves straight away, so that the save itself has to notice the change, or lets the event
 * loop run until the program reacts. The outcome is read from the bytes on disk, the conflict
 * copies beside the file, the messages shown and the text in the viewer. Scripted answers to
 * questions have to be queued before the change that leads to the question.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "model/tree_node.h"
#include "platform/dialogs.h"
#include "store/outside_changes.h"
#include "texts/texts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTest>
#include <sys/stat.h>
#include <utime.h>

// Files of the open collection that someone else changed after the program read them are never
// written over: they stay, and what the user had goes beside them.
namespace {

// The second field is the depth, so both P rows lie inside the section and are reached as "0/0"
// and "0/1". The last field names the data file: "MS@MSab12" is read from Res/MSab12.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\nP|1|Другой|2|MS@MScd34\r\n";
const QByteArray kText = "@&|Arial|10|0|clBlack\r\nтекст узла\r\n";
const QByteArray kOutside = "@&|Arial|10|0|clBlack\r\nтекст, записанный другой программой\r\n";

// WriteOnly empties an existing file and rewrites it in place, so its permissions stay. The file
// is closed when the function returns, which lets writeOutside set the time afterwards without a
// late flush moving it. A failed QVERIFY leaves only this helper, not the test that called it.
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
    // The step is taken from the time the write has just left: a file written at second 1000 ends
    // up stamped 1005. Five whole seconds stay visible even though utimbuf carries no fractions.
    const utimbuf times{st.st_atime + 5, st.st_mtime + 5};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

// Full paths of the copies kept beside a file. The pattern uses the name without its last
// extension, so MSab12 looks for "MSab12.pramo-conflict-*" and SpisTree.txt for
// "SpisTree.pramo-conflict-*", where the star also takes in a trailing ".txt".
QStringList conflictCopies(const QString &path)
{
    const QFileInfo info(path);
    QStringList copies;
    for (const QString &name :
         QDir(info.path()).entryList({info.completeBaseName() + QStringLiteral(".pramo-conflict-*")}, QDir::Files))
        copies << QDir(info.path()).filePath(name);
    return copies;
}

// QPlainTextEdit and QTextEdit are unrelated classes, hence a cast for each. A null viewer or one
// of another class gives an empty string, so a failed check can still print its result.
QString readable(const QWidget *viewer)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(viewer))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(viewer))
        return rich->toPlainText();
    return QString();
}

} // namespace

// Each test builds its own StoreFixture and its own collection folder, so no test leans on files
// or messages left by another. Slots ending in _data supply the rows for the test of the same
// name.
class OutsideChangesTest : public QObject {
    Q_OBJECT
private slots:
    // The texts have to be loaded before the first window is made, since several tests look for
    // words inside the messages shown.
    void initTestCase() { texts::loadDefaultTexts(); }

    void aDataFileChangedOutsideStaysAndTheEditGoesBeside_data()
    {
        QTest::addColumn<bool>("leaveTheNode"); // the save on leaving, or the save button
        QTest::newRow("leaving the node") << true;
        QTest::newRow("save button") << false;
    }

    // Both rows have to end the same way: whichever path leads to the save, the outside bytes stay
    // and the typed text lands in exactly one copy.
    void aDataFileChangedOutsideStaysAndTheEditGoesBeside()
    {
        QFETCH(bool, leaveTheNode);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        write(text, kText);
        write(folder + QStringLiteral("/Res/MScd34"), kText);
        // A mode unlike the common 0644 of a new file, so that the check on the copy below shows
        // the mode was carried over and did not just come from the umask.
        QCOMPARE(::chmod(QFile::encodeName(text).constData(), 0640), 0);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QPlainTextEdit *viewer = workspace().plainViewer();
        // The text is typed through key events, as a user would, so the viewer registers an edit.
        // Moving to the end first keeps the node's own text whole in front of it.
        viewer->moveCursor(QTextCursor::End);
        QTest::keyClicks(viewer, QStringLiteral(" mine"));

        writeOutside(text, kOutside);
        if (leaveTheNode)
            f.select(QStringLiteral("0/1"));
        else
            QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());

        QCOMPARE(f.read(text), kOutside);
        const QStringList copies = conflictCopies(text);
        QCOMPARE(copies.size(), 1);
        QVERIFY(f.read(copies[0]).contains(" mine"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(copies[0]).constData(), &st), 0);
        // The mask drops the file type bits: 0100640 & 0777 leaves 0640.
        QCOMPARE(st.st_mode & 0777, 0640u);
        const QString told = f.dialogs.messages().last();
        QVERIFY2(told.contains(QStringLiteral("«Текст»")) && told.contains(QDir::toNativeSeparators(copies[0])),
                 qPrintable(told));
        // Putting the edit in the copy counts as saving it, so nothing may be left pending that a
        // later save would write over the outside text.
        QVERIFY(!collectionDocument().isModified());

        // The node shows what its file holds, and a save with no edit writes nothing.
        f.select(QStringLiteral("0/0"));
        // In the save button row this node never lost the selection, so the typed text has to give
        // way to the file's text without a visit to another node.
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        QCOMPARE(f.read(text), kOutside);
        // Still the one copy from the first save; a second would mean the typed text was still
        // held as an edit.
        QCOMPARE(conflictCopies(text).size(), 1);
    }

    // A second instance saved the node meanwhile: a save without an edit never puts the old
    // text back, nor keeps it beside the file, and the node shows what the file holds.
    void aSaveWithoutAnEditWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text") << kTree << QStringLiteral("MSab12") << kText << kOutside
                                    << QStringLiteral("текст, записанный другой программой");
        // This row needs a tree of its own, because the node's type and file prefix differ. The
        // text looked for is the visible word, not the RTF source around it.
        QTest::newRow("formatted text") << QByteArray("R|0|Раздел|0|\r\nP|1|Текст|3|MR@MRab12\r\n")
                                        << QStringLiteral("MRab12") << QByteArray("{\\rtf1\\ansi own\\par}")
                                        << QByteArray("{\\rtf1\\ansi other\\par}") << QStringLiteral("other");
    }

    void aSaveWithoutAnEditWritesNothing()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QString, file);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, outside);
        QFETCH(QString, shown);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), tree);
        const QString text = folder + QStringLiteral("/Res/") + file;
        write(text, read);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        // The save comes before the folder's watch has told anything.
        mainWindow()->outsideChanges().stopWatching();
        writeOutside(text, outside);
        // Opening the collection may have shown messages of its own, so only the growth in their
        // number counts.
        const int said = int(f.dialogs.messages().size());
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());

        QCOMPARE(f.read(text), outside);
        QCOMPARE(conflictCopies(text), QStringList());
        QCOMPARE(f.dialogs.messages().size(), said);
        QVERIFY(!collectionDocument().isModified());
        // Looked up by node and not through plainViewer(), since the formatted row is shown in a
        // different widget.
        QWidget *viewer = workspace().viewers().viewer(workspace().currentNode());
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY2(readable(viewer).contains(shown), qPrintable(readable(viewer)));
    }

    void aTreeFileChangedOutsideStaysAndTheTreeGoesBeside()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString tree = folder + QStringLiteral("/SpisTree.txt");
        f.open(folder);
        const QByteArray outside = kTree + "P|1|Добавленный|2|MS@MSef56\r\n";
        writeOutside(tree, outside);
        // The rename comes after the outside change, and the tree is written with no wait between,
        // so writeTreeFile itself has to find that the file on disk is no longer the one read.
        QVERIFY(collectionModel().setData(collectionModel().index(0, 0), QStringLiteral("Переименованный")));
        // True is expected although SpisTree.txt is not written: keeping the tree beside it is a
        // successful save.
        QVERIFY(mainWindow()->reports().writeTreeFile());

        QCOMPARE(f.read(tree), outside);
        const QStringList copies = conflictCopies(tree);
        QCOMPARE(copies.size(), 1);
        // The copy keeps the extension of the tree file, which data files do not have.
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
        // The last byte, 0xD1, opens a two-byte UTF-8 letter whose second byte is absent, so the
        // text breaks off inside a letter and does not decode.
        const QByteArray half = "@&|Arial|10|0|clBlack\r\nначало \xd1";
        write(text, half);
        write(folder + QStringLiteral("/Res/MScd34"), kText);
        // The temporary file beside the data file is the sign that more is on its way. It holds
        // the first 20 bytes of the new text, which end inside the header line, at "clBlac".
        write(folder + QStringLiteral("/Res/.syncthing.MSab12.tmp"), kOutside.left(20));
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QVERIFY(f.dialogs.messages().last().endsWith(QDir::toNativeSeparators(text)));
        // Read-only, so that no edit can be made on top of an incomplete text and then saved over
        // the file.
        QVERIFY(workspace().plainViewer()->isReadOnly());
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        f.select(QStringLiteral("0/1"));
        // Checked after both ways of saving, the explicit call and leaving the node: neither may
        // touch the half-written bytes.
        QCOMPARE(f.read(text), half);
        QVERIFY(!QFileInfo::exists(text + QStringLiteral(".damaged")));

        // It arrives: the temporary file goes into its place.
        QFile::remove(folder + QStringLiteral("/Res/.syncthing.MSab12.tmp"));
        writeOutside(text, kOutside);
        f.select(QStringLiteral("0/0"));
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
        QVERIFY(!workspace().plainViewer()->isReadOnly());
    }

    // Shown without an edit: read anew in place, with a note; left behind: read when next shown.
    void aDataFileChangedOutsideIsShownAnew()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        const QString other = folder + QStringLiteral("/Res/MScd34");
        write(text, kText);
        write(other, kText);
        f.open(folder);
        QCOMPARE(mainWindow()->outsideChanges().watchedFolders().size(), 2);
        // Both nodes are visited so that 0/1 has a viewer with the old text behind the one on
        // screen; otherwise the later check that its viewer is gone would prove nothing.
        f.select(QStringLiteral("0/1"));
        f.select(QStringLiteral("0/0"));

        writeOutside(text, kOutside);
        // News of the change arrives through the event loop, so the check is repeated while events
        // run and not made once.
        QTRY_VERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
        QVERIFY(workspace().plainViewer()->isVisible());
        QVERIFY(!collectionDocument().isModified());
        QTRY_VERIFY(mainWindow()->notice().isVisible());
        // The note takes no focus from the window (offscreen activates every window shown, so
        // the request is what can be seen here).
        QVERIFY(mainWindow()->notice().testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(mainWindow()->notice().noticeLines().first()->text().contains(QStringLiteral("«Текст»")));

        writeOutside(other, kOutside);
        // The hidden node's viewer is dropped and not refilled, which makes the next selection
        // read the file.
        QTRY_VERIFY(!workspace().viewers().viewer(f.node(QStringLiteral("0/1"))));
        f.select(QStringLiteral("0/1"));
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
        QCOMPARE(f.read(text), kOutside);
        QCOMPARE(f.read(other), kOutside);
    }

    // Where the file system tells nothing, the program looks again when it becomes active.
    void aChangeThatSentNoEventIsSeenWhenTheProgramBecomesActive()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        write(text, kText);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        mainWindow()->outsideChanges().stopWatching();
        writeOutside(text, kOutside);
        QTest::qWait(100);
        // The old text after a wait shows that no other route has reported the change, so the
        // reload below can only come from the activation.
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("текст узла")));
        // The signal is emitted by hand, and the check after it does not wait: looking at the
        // files and reloading the node have to be done by the time the emit returns.
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("другой программой")));
    }

    void aPendingEditAsksWhichVersionStays_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("mineInTheFile");
        QTest::newRow("keep mine") << QList<int>{int(VersionChoice::KeepMine)} << true;
        QTest::newRow("take theirs") << QList<int>{int(VersionChoice::TakeTheirs)} << false;
        // Comparing settles nothing, so the question comes again and this row needs a second
        // answer.
        QTest::newRow("compare, then theirs")
            << QList<int>{int(VersionChoice::Compare), int(VersionChoice::TakeTheirs)} << false;
    }

    void aPendingEditAsksWhichVersionStays()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, mineInTheFile);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        write(text, kText);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QPlainTextEdit *viewer = workspace().plainViewer();
        viewer->moveCursor(QTextCursor::End);
        QTest::keyClicks(viewer, QStringLiteral(" mine"));
        // The question is raised while the event loop runs inside the wait below, where the test
        // cannot step in, so the answers are queued first.
        for (int answer : answers)
            f.dialogs.answer(answer);

        writeOutside(text, kOutside);
        // Whichever version wins, the other one is kept as a copy, so the copy's appearance marks
        // the end of both outcomes.
        QTRY_VERIFY(conflictCopies(text).size() == 1);
        const QByteArray mine = mineInTheFile ? f.read(text) : f.read(conflictCopies(text)[0]);
        const QByteArray theirs = mineInTheFile ? f.read(conflictCopies(text)[0]) : f.read(text);
        QVERIFY(mine.contains(" mine"));
        QCOMPARE(theirs, kOutside);
        QVERIFY(!collectionDocument().isModified());
        QVERIFY(workspace().plainViewer()->toPlainText().contains(mineInTheFile ? QStringLiteral(" mine")
                                                                                 : QStringLiteral("другой программой")));
        const auto asked = f.dialogs.asked();
        // A comparison is recorded with the user's text in one field and the file's text in the
        // other; both have to be there for it to count.
        const bool compared = std::any_of(asked.begin(), asked.end(), [](const ScriptedDialogs::Asked &a) {
            return a.kind == QLatin1String("compare") && a.text.contains(QLatin1String(" mine"))
                && a.filter.contains(QStringLiteral("другой программой"));
        });
        // Only the row with two answers goes through the comparison: 2 > 1 expects one, 1 > 1
        // expects none.
        QCOMPARE(compared, answers.size() > 1);
    }

    void aDataFileDeletedWhileShownStaysOnScreenToBeSaved()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString text = folder + QStringLiteral("/Res/MSab12");
        write(text, kText);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QFile::remove(text);
        // The deletion turns the text on screen into unsaved data, which is what makes closing the
        // window write the file again.
        QTRY_VERIFY(collectionDocument().hasPendingData());
        QVERIFY(f.dialogs.messages().last().contains(QStringLiteral("удалён")));
        QVERIFY(workspace().plainViewer()->toPlainText().contains(QStringLiteral("текст узла")));
        QVERIFY(f.window->close());
        QVERIFY(f.read(text).contains("текст узла"));
    }

    void aTreeFileChangedOutsideIsReadAnewWhereNothingWaits()
    {
        StoreFixture f;
        const QByteArray tree = "R|0|Раздел|0|\r\nP|1|Вложенный|1|\r\nP|2|Текст|2|MS@MSab12\r\nR|0|Второй|0|\r\n";
        const QString folder = f.makeCollection(QStringLiteral("Дом"), tree);
        write(folder + QStringLiteral("/Res/MSab12"), kText);
        f.open(folder);
        // Everything is expanded beforehand so that the check after the reload can tell whether
        // expansion survived.
        collectionTree()->expandAll();
        f.select(QStringLiteral("0/0/0"));
        // A node added before the selected one, and one inside the second section.
        writeOutside(folder + QStringLiteral("/SpisTree.txt"),
                     "R|0|Новый|0|\r\n" + tree + "P|1|Добавленный|2|MS@MSef56\r\n");
        // The new first section moves the old ones down by one: the selected node goes from 0/0/0
        // to 1/0/0 and its parent from 0/0 to 1/0. Selection and expansion therefore have to
        // follow the nodes, not their positions.
        QTRY_COMPARE(collectionModel().sectionCount(), 3);
        TreeNode *selected = workspace().currentNode();
        QVERIFY(selected);
        QCOMPARE(selected->caption(), QStringLiteral("Текст"));
        QVERIFY(workspace().plainViewer()->isVisible());
        QVERIFY(collectionTree()->isExpanded(collectionModel().indexFromNode(f.node(QStringLiteral("1/0")))));
        QVERIFY(!collectionDocument().isModified());

        // The next tree edit writes the tree as read anew: no line written outside is lost.
        QVERIFY(collectionModel().setData(collectionModel().index(1, 0), QStringLiteral("Переименованный")));
        QVERIFY(mainWindow()->reports().writeTreeFile());
        const QByteArray written = f.treeFile(folder);
        QVERIFY2(written.startsWith("R|0|Новый|0|\r\nR|0|Переименованный|0|\r\n")
                     && written.endsWith("R|0|Второй|0|\r\nP|1|Добавленный|2|MS@MSef56\r\n"),
                 written.constData());
        QCOMPARE(conflictCopies(folder + QStringLiteral("/SpisTree.txt")), QStringList());
    }

    void aTreeEditPendingAsksWhichTreeStays_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("keep mine") << int(VersionChoice::KeepMine);
        QTest::newRow("take theirs") << int(VersionChoice::TakeTheirs);
    }

    void aTreeEditPendingAsksWhichTreeStays()
    {
        QFETCH(int, answer);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString treeFile = folder + QStringLiteral("/SpisTree.txt");
        f.open(folder);
        // Here the edit is already waiting when the file changes, so the program has to ask; in
        // the test that saves the tree directly, the outside change comes first.
        QVERIFY(collectionModel().setData(collectionModel().index(0, 0), QStringLiteral("Моё")));
        f.dialogs.answer(answer);
        const QByteArray theirs = kTree + "P|1|Добавленный|2|MS@MSef56\r\n";
        writeOutside(treeFile, theirs);
        QTRY_VERIFY(conflictCopies(treeFile).size() == 1);
        const bool keepMine = answer == int(VersionChoice::KeepMine);
        QCOMPARE(f.read(keepMine ? conflictCopies(treeFile)[0] : treeFile), theirs);
        QVERIFY(f.read(keepMine ? treeFile : conflictCopies(treeFile)[0]).startsWith("R|0|Моё|0|\r\n"));
        // The tree in memory has to agree with the file: the rename stays if the user's tree was
        // kept, and the old caption returns if the other was taken.
        QCOMPARE(collectionModel().section(0)->caption(), keepMine ? QStringLiteral("Моё") : QStringLiteral("Раздел"));
        QVERIFY(!collectionDocument().isModified());
    }
};

PRAMO_QTEST_MAIN(OutsideChangesTest)
#include "tst_outside_changes.moc"
