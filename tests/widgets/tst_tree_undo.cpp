/*
 * Makes tree edits in the main window, walks them back and forth through its undo history, and
 * compares the model's tree bytes, the files in Res and the unsaved mark at each stop. Most tests
 * follow one path: a StoreFixture makes a collection folder from kTree, the data file is written
 * if the test needs it, the folder is opened, a node is highlighted and a command is run. Dialog
 * answers are handed to the fixture before the command that asks, because the command does not
 * return until it has been answered. The window, model, tree and workspace are reached through
 * global functions, so after opening a collection they all speak of that one. Two tests are driven
 * by tables whose rows carry the edit itself as a function.
 */
#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "app/main_window_bars.h"
#include "controls/image_button.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "pictures/picture_records.h"
#include "store/image_pane.h"
#include "store/tree_undo.h"
#include "texts/texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <algorithm>
#include <functional>

// Every tree edit can be undone and redone, and the tree file comes back byte for byte; the keys
// of the tree and the window run the same commands as the menu items and buttons.
namespace {

// Nodes are addressed by position: "0" is Раздел, "0/0" is Первый with the data file MSab12, "0/1"
// is Второй without data, "1" is Ещё. Two sections and two children are the least that lets a node
// move among its siblings and be pasted into another section.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Первый|2|MS@MSab12\r\nP|1|Второй|1|\r\nR|0|Ещё|0|\r\n";
// The first line describes the font and the rest is the text, each line ended by CRLF. Typing "
// more" at the end must therefore give a file ending in "\r\nтекст узла more\r\n".
const QByteArray kData = "@&|Arial|10|0|clBlack\r\nтекст узла\r\n";

using Edit = std::function<void(StoreFixture &)>;
// Whether a data file holds what the user put on screen.
using FileCheck = std::function<bool(const QByteArray &)>;

// Replaces the whole file; its folder must exist already, so makeCollection has to come first.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its body
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when the QFile goes out of scope, so the file is complete by the time
    // the caller opens the collection.
    file.write(bytes);
}

} // namespace

// The macro specialises a Qt template and must stand at global scope, which is why the unnamed
// namespace is closed before it and opened again after. It lets addColumn and QFETCH carry these
// function types.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(FileCheck)

namespace {

// SET_DATA on the highlighted node as the user gives it: a kind in the box, then the button.
void setKindByButton(DataKind kind)
{
    // The enum value is used as the index, so the entries of the box must stay in the order of
    // DataKind.
    bars().dataKindBox->setCurrentIndex(int(kind));
    QTest::mouseClick(bars().setDataButton->visiblePicture(), Qt::LeftButton);
}

// Takes either kind of text viewer. QPlainTextEdit and QTextEdit have no common base with
// moveCursor, hence the two casts.
void typeAtEnd(QWidget *viewer, const QString &text)
{
    viewer->setFocus();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        plain->moveCursor(QTextCursor::End);
    else if (auto *rich = qobject_cast<QTextEdit *>(viewer))
        rich->moveCursor(QTextCursor::End);
    // Real key events are sent, so the viewer reports the change as it does for a user. The focus
    // stays in the viewer afterwards, so a test that then wants tree keys must give the focus back
    // to the tree.
    QTest::keyClicks(viewer, text);
}

} // namespace

// QtTest runs each private slot as a test, and a slot with the suffix _data fills the table for
// the slot of the same name. The class has no fields: whatever a test needs it builds in its own
// StoreFixture.
class TreeUndoTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the other slots, so the texts are loaded before the first
    // collection is opened.
    void initTestCase() { texts::loadDefaultTexts(); }

    // One row for each edit. The node must be one the edit can really change: "0/1" has a sibling
    // above it to move past, and "0" has a section below it.
    void everyEditUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<Edit>("edit");
        // Whether MSab12 is gone from Res after the edit. That holds for the delete of "0/0"
        // alone, since the other rows leave that node's data in place.
        QTest::addColumn<bool>("dataFileGoes");
        QTest::newRow("new section") << "0" << Edit([](StoreFixture &) { editTree(TreeCommand::NewSection); }) << false;
        QTest::newRow("new subsection") << "0/1" << Edit([](StoreFixture &) { editTree(TreeCommand::NewSubsection); }) << false;
        QTest::newRow("move up") << "0/1" << Edit([](StoreFixture &) { editTree(TreeCommand::MoveUp); }) << false;
        QTest::newRow("move down") << "0" << Edit([](StoreFixture &) { editTree(TreeCommand::MoveDown); }) << false;
        // Moves Первый from the first section into the second. The data file stays where it is, as
        // the node keeps its reference to it.
        QTest::newRow("cut and paste") << "0/0" << Edit([](StoreFixture &f) {
            editTree(TreeCommand::Cut);
            f.select(QStringLiteral("1"));
            editTree(TreeCommand::Paste);
        }) << false;
        QTest::newRow("rename") << "0/1" << Edit([](StoreFixture &) {
            collectionModel().setData(collectionTree()->currentIndex(), QStringLiteral("Новое имя"), Qt::EditRole);
        }) << false;
        // The answer is set first because the delete asks for confirmation before it acts.
        QTest::newRow("delete with its data") << "0/0" << Edit([](StoreFixture &f) {
            f.dialogs.answer(true);
            editTree(TreeCommand::Delete);
        }) << true;
        // The cut ends with the delete; undo brings the node back without the cut marker.
        QTest::newRow("delete of the cut node") << "0/1" << Edit([](StoreFixture &f) {
            editTree(TreeCommand::Cut);
            f.dialogs.answer(true);
            editTree(TreeCommand::Delete);
        }) << false;
        // The text is set by code and not typed, so the change is reported by hand with
        // markDataChanged. The save then gives the node a data file of its own, which undo has to
        // take out of Res again.
        QTest::newRow("data kind, saved") << "0/1" << Edit([](StoreFixture &) {
            bars().dataKindBox->setCurrentIndex(int(DataKind::PlainText));
            setNodeData();
            workspace().plainViewer()->setPlainText(QStringLiteral("новые данные"));
            workspace().markDataChanged(workspace().plainViewer());
            QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        }) << false;
    }

    // Records the tree bytes and the list of Res before and after the edit, then requires undo to
    // give back the first pair and redo the second.
    void everyEditUndoesAndRedoes()
    {
        QFETCH(QString, selected);
        QFETCH(Edit, edit);
        QFETCH(bool, dataFileGoes);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString dataFile = folder + QStringLiteral("/Res/MSab12");
        write(dataFile, kData);
        f.open(folder);
        f.select(selected);
        // These are the bytes the model would write now, not those on disk, so the comparison does
        // not depend on when the tree file was last saved.
        const QByteArray before = collectionModel().treeFileBytes();
        const QStringList resBefore = QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files);
        edit(f);
        const QByteArray after = collectionModel().treeFileBytes();
        const QStringList resAfter = QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files);
        // An edit that did nothing would pass all the comparisons below, so the row must first
        // prove that it changed the tree.
        QVERIFY(after != before);
        QCOMPARE(!QFileInfo::exists(dataFile), dataFileGoes);

        TreeUndo &undo = mainWindow()->treeUndo();
        // The second round shows that a redo leaves the history able to undo again, with the data
        // file's bytes still at hand after they have been put back once.
        for (int round = 0; round < 2; ++round) {
            undo.undo();
            QCOMPARE(collectionModel().treeFileBytes(), before);
            QCOMPARE(QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files), resBefore);
            // Checked for every row: a deleted file must return with the same bytes, and an
            // untouched one must not have been altered.
            QCOMPARE(f.read(dataFile), kData);
            undo.redo();
            QCOMPARE(collectionModel().treeFileBytes(), after);
            QCOMPARE(QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files), resAfter);
        }
        // What is undone reaches the file at the next save, like any edit.
        undo.undo();
        // The history now stands before the edit, so the file on disk must match the first record.
        QVERIFY(mainWindow()->reports().writeTreeFileIfChanged());
        QCOMPARE(f.treeFile(folder), before);
    }

    // A deleted node comes back by undo with its data as it was on screen, saved or not, and the
    // closing save writes it; a redo takes it away again without writing anything of it.
    void undoneDeleteBringsBackTheDataOnScreen_data()
    {
        QTest::addColumn<QString>("withData"); // the node whose data the user makes
        QTest::addColumn<Edit>("make");        // leaves the node to delete highlighted
        QTest::addColumn<FileCheck>("onDisk");
        // Only the pointer is captured, which is enough because the rows pass string literals, and
        // these live as long as the program.
        const auto endsWith = [](const char *end) { return FileCheck([end](const QByteArray &b) { return b.endsWith(end); }); };
        QTest::newRow("new plain text") << "0/1" << Edit([](StoreFixture &f) {
            setKindByButton(DataKind::PlainText);
            typeAtEnd(workspace().plainViewer(), QStringLiteral("note"));
            f.dialogs.answer(true); // typed, never saved: delete anyway
        }) << endsWith("\r\nnote\r\n");
        // Formatted text is stored as RTF, so the check looks for the RTF opening and the typed
        // words instead of an exact ending.
        QTest::newRow("new formatted text") << "0/1" << Edit([](StoreFixture &f) {
            setKindByButton(DataKind::FormattedText);
            typeAtEnd(workspace().richViewer(), QStringLiteral("rich note"));
            f.dialogs.answer(true);
        }) << FileCheck([](const QByteArray &b) { return b.startsWith("{\\rtf1") && b.contains("rich note"); });
        // Two answers are used in turn: the picture's path for the load button, then the consent
        // to the delete that the test makes after this function returns.
        QTest::newRow("new pictures") << "0/1" << Edit([](StoreFixture &f) {
            setKindByButton(DataKind::Images);
            const QString png = f.root() + QStringLiteral("/red.png");
            QImage red(12, 8, QImage::Format_RGB32);
            red.fill(Qt::red);
            QVERIFY(red.save(png, "PNG"));
            f.dialogs.answer(png);
            QTest::mouseClick(bars().loadPictureButton->visiblePicture(), Qt::LeftButton);
            // Stops here if the picture was not loaded; otherwise the delete would be tried on a
            // node with nothing on screen to bring back.
            QCOMPARE(workspace().imagePane()->count(), 1);
            f.dialogs.answer(true);
        }) << FileCheck([](const QByteArray &b) { return readPictureRecords(b).records.size() == 1; });
        QTest::newRow("saved text, edited") << "0/0" << Edit([](StoreFixture &f) {
            typeAtEnd(workspace().plainViewer(), QStringLiteral(" more"));
            f.dialogs.answer(true); // the node has data: delete anyway
        }) << endsWith("\r\nтекст узла more\r\n");
        // A child's edit that could not be saved when the user left it goes with its section.
        QTest::newRow("child left unsaved") << "0/0" << Edit([](StoreFixture &f) {
            typeAtEnd(workspace().plainViewer(), QStringLiteral(" more"));
            // The path must match the folder the test makes, "Дом" under the fixture's root. The
            // block is set after typing and before the node is left, so that the save made on
            // leaving fails.
            StoreFixture::blockWrites(f.root() + QStringLiteral("/Дом/Res/MSab12"));
            f.select(QStringLiteral("0"));
            f.dialogs.answer(true); // delete the section
        }) << endsWith("\r\nтекст узла more\r\n");
    }

    // Runs delete, undo, redo and undo by key, then closes the window and reads from disk what the
    // closing save wrote for the node.
    void undoneDeleteBringsBackTheDataOnScreen()
    {
        QFETCH(QString, withData);
        QFETCH(Edit, make);
        QFETCH(FileCheck, onDisk);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString res = folder + QStringLiteral("/Res");
        write(res + QStringLiteral("/MSab12"), kData);
        f.open(folder);
        mainWindow()->activateWindow();
        // Shortcuts are delivered only in an active window, so without this wait the keys below
        // could be lost.
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        f.select(withData);
        make(f);
        // Read after make, because a row may highlight another node than the one given data:
        // "child left unsaved" deletes the section "0" while the data belongs to "0/0".
        const QString deleted = collectionTree()->selectedNode()->caption();
        const qsizetype nodes = collectionModel().nodeCount();
        // Gives the focus to the tree before every key. Typing left it in a text viewer, where
        // Delete and Ctrl+Z would act on the text.
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
            collectionTree()->setFocus();
            QTest::keyClick(collectionTree(), k, m);
        };

        key(Qt::Key_Delete, Qt::NoModifier);
        // The count falls by more than one when a section goes with its children: in "child left
        // unsaved" from 4 to 1.
        QVERIFY(collectionModel().nodeCount() < nodes);
        // The state of Res right after the first delete; the redo must lead back to it exactly,
        // which shows that the unsaved data was not written on the way.
        const QStringList resDeleted = QDir(res).entryList(QDir::Files);
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(collectionModel().nodeCount() < nodes);
        QCOMPARE(QDir(res).entryList(QDir::Files), resDeleted);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(collectionModel().nodeCount(), nodes);
        // Undo also highlights the node it brought back, so its data is on screen again for the
        // closing save.
        QCOMPARE(collectionTree()->selectedNode()->caption(), deleted);

        // A blocked path shows as a directory standing in the place of the data file. It has to be
        // cleared before the window closes, or the closing save would fail as the earlier one did.
        if (QFileInfo(res + QStringLiteral("/MSab12")).isDir())
            StoreFixture::unblockWrites(res + QStringLiteral("/MSab12"));
        mainWindow()->close();
        const TreeNode *node = f.node(withData);
        // A node whose data was never saved has no file name until the closing save gives it one,
        // so the name is taken from the node and not assumed.
        QVERIFY(node && node->hasData() && !node->data()->fileName().isEmpty());
        QVERIFY(onDisk(f.read(res + QLatin1Char('/') + node->data()->fileName())));
        // The data file alone is not enough: the tree file must name it too, or the data would not
        // be found at the next opening.
        QVERIFY(f.treeFile(folder).contains(node->data()->data_ref.toUtf8()));
    }

    // The tree is modified exactly while the history stands away from the place of the last
    // write: an undo back to it leaves nothing to save, one past it does.
    void modifiedFollowsTheHistory()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        TreeUndo &undo = mainWindow()->treeUndo();
        // The history moves from step 0 to step 1 while the last write stands at 0, so the tree is
        // modified.
        QVERIFY(undo.addSection());
        QVERIFY(collectionDocument().isTreeModified());
        undo.undo();
        QVERIFY(!collectionDocument().isTreeModified());
        QVERIFY(!mainWindow()->isWindowModified());
        // The undo cleared the mark by returning to step 0, not by saving: the file still has its
        // first bytes.
        QCOMPARE(f.treeFile(folder), kTree);
        // The redo highlights the new section, and the change of node writes the tree.
        undo.redo();
        // The write moved the clean place to step 1. The undo that follows returns to step 0,
        // which is now away from it, so the same tree that was clean above counts as modified.
        QVERIFY(!collectionDocument().isTreeModified());
        QVERIFY(f.treeFile(folder) != kTree);
        undo.undo();
        QVERIFY(collectionDocument().isTreeModified());
        QVERIFY(mainWindow()->isWindowModified());
    }

    // A data file that cannot be written back is said, naming it, and its bytes stay for the
    // next undo.
    void aDataFileThatCannotComeBackIsShown()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString dataFile = folder + QStringLiteral("/Res/MSab12");
        write(dataFile, kData);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        QVERIFY(!QFileInfo::exists(dataFile));
        TreeUndo &undo = mainWindow()->treeUndo();

        // Set after the delete, when the path is free, so that it is the undo that cannot write
        // the file.
        StoreFixture::blockWrites(dataFile);
        // Counted just before the undo, since the delete may have left messages of its own;
        // exactly one more must appear, ending with the file's path.
        const QStringList before = f.dialogs.messages();
        undo.undo();
        const QStringList after = f.dialogs.messages();
        QCOMPARE(after.size(), before.size() + 1);
        QVERIFY(after.last().endsWith(QDir::toNativeSeparators(dataFile)));

        StoreFixture::unblockWrites(dataFile);
        // The first undo has already been taken, so a redo is needed to have a step to undo again.
        // This second try can restore the file only from bytes kept since the delete.
        undo.redo();
        undo.undo();
        QCOMPARE(f.read(dataFile), kData);
    }

    // Undo can be found: the "Правка" menu offers each step while there is one to take, and
    // shows the tree's keys for it.
    void theEditMenuUndoesAndRedoes()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        // The tree's steps come first, before the text's commands.
        const QList<QAction *> items = mainWindow()->editMenu()->actions();
        // The two tree steps and at least one command after them; this also guards the two at
        // calls below.
        QVERIFY(items.size() > 2);
        QAction *undoItem = items.at(0);
        QAction *redoItem = items.at(1);
        // The menu holds the very actions of the history, not copies, so their enabled state and
        // shortcuts cannot drift apart.
        QCOMPARE(undoItem, mainWindow()->treeUndo().undoAction());
        QCOMPARE(redoItem, mainWindow()->treeUndo().redoAction());
        QVERIFY(undoItem->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
        QVERIFY(redoItem->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        // A collection just opened has no steps in either direction.
        QVERIFY(!undoItem->isEnabled());
        QVERIFY(!redoItem->isEnabled());

        const QByteArray before = collectionModel().treeFileBytes();
        editTree(TreeCommand::NewSection);
        const QByteArray after = collectionModel().treeFileBytes();
        QVERIFY(undoItem->isEnabled());
        undoItem->trigger();
        QCOMPARE(collectionModel().treeFileBytes(), before);
        // The only step has been taken back, so the two items change places: undo is off and redo
        // is on.
        QVERIFY(!undoItem->isEnabled());
        QVERIFY(redoItem->isEnabled());
        redoItem->trigger();
        QCOMPARE(collectionModel().treeFileBytes(), after);
    }

    // Steps belong to the tree they were made in, so opening another collection must drop them; an
    // undo after that must find nothing to do.
    void theHistoryGoesWithTheCollection()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        const QString other = f.makeCollection(QStringLiteral("Другой"), kTree);
        f.open(folder);
        editTree(TreeCommand::NewSection);
        QVERIFY(mainWindow()->treeUndo().stack().canUndo());
        f.open(other);
        QVERIFY(!mainWindow()->treeUndo().stack().canUndo());
        mainWindow()->treeUndo().undo();
        // Both collections start from the same bytes, and the second was never edited, so it must
        // still equal kTree.
        QCOMPARE(collectionModel().treeFileBytes(), kTree);
    }

    // Presses each key in the tree and checks the command it requests, then does an undo, a redo
    // and a rename by key.
    void treeKeysRunTheirCommands()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        mainWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        CollectionTree *tree = collectionTree();
        tree->setFocus();
        QSignalSpy commands(tree, &CollectionTree::commandRequested);
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            TreeCommand command;
        };
        // The commands really run and change the tree as the loop goes on, so the order counts:
        // Cut comes before Paste to give it a node, and Delete comes last.
        const Key keys[] = {{Qt::Key_Insert, Qt::NoModifier, TreeCommand::NewSection},
                            {Qt::Key_Insert, Qt::ControlModifier, TreeCommand::NewSubsection},
                            {Qt::Key_Up, Qt::ControlModifier, TreeCommand::MoveUp},
                            {Qt::Key_Down, Qt::ControlModifier, TreeCommand::MoveDown},
                            {Qt::Key_X, Qt::ControlModifier, TreeCommand::Cut},
                            {Qt::Key_V, Qt::ControlModifier, TreeCommand::Paste},
                            {Qt::Key_Delete, Qt::NoModifier, TreeCommand::Delete}};
        for (const Key &k : keys) {
            f.select(QStringLiteral("0/1"));
            // A command that asks before acting is refused, so Delete is requested without taking
            // the node away.
            f.dialogs.answer(false);
            commands.clear();
            QTest::keyClick(tree, k.key, k.modifiers);
            // Exactly one request: none would mean the key is not bound, two that both the tree
            // and its menu item answered it.
            QCOMPARE(commands.size(), 1);
            QCOMPARE(commands.at(0).at(0).value<TreeCommand>(), k.command);
            // The menu item must show a key as well, so that the user can learn it from the menu.
            QVERIFY(!tree->menuItem(k.command)->shortcut().isEmpty());
        }
        // Undo and redo by key, while the tree has the focus.
        const QByteArray before = collectionModel().treeFileBytes();
        // The record above was taken after the loop, so whatever the loop did to the tree does not
        // matter here: the comparison covers the one new subsection.
        f.select(QStringLiteral("0"));
        QTest::keyClick(tree, Qt::Key_Insert, Qt::ControlModifier);
        const QByteArray after = collectionModel().treeFileBytes();
        QVERIFY(after != before);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(collectionModel().treeFileBytes(), before);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(collectionModel().treeFileBytes(), after);
        // F2 starts a rename.
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F2);
        // The editor of a rename is a line edit somewhere below the tree. Visibility is tested
        // because a hidden one may exist without a rename going on.
        const QList<QLineEdit *> editors = tree->findChildren<QLineEdit *>();
        QVERIFY(std::any_of(editors.begin(), editors.end(), [](const QLineEdit *e) { return e->isVisible(); }));
    }

    // The node "0/0" is highlighted so that a text is on screen, without which the search in text
    // is not offered. The window must be active for its shortcuts to work.
    void windowKeysRunTheirCommands()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        write(folder + QStringLiteral("/Res/MSab12"), kData);
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        MainWindow *w = mainWindow();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // Keys of the menu: each asks what its command asks.
        struct MenuKey {
            QKeySequence keys;
            QString dialog;
        };
        const MenuKey menuKeys[] = {{QKeySequence::Open, QStringLiteral("folder")},
                                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), QStringLiteral("save")}};
        for (const MenuKey &k : menuKeys) {
            // The number of dialogs so far: the key must add to it, which also makes sure that
            // back() below has an entry and that it is a new one.
            const size_t asked = f.dialogs.asked().size();
            f.dialogs.answer(QString());
            QTest::keySequence(w, k.keys);
            QVERIFY2(f.dialogs.asked().size() > asked, qPrintable(k.keys.toString()));
            QCOMPARE(f.dialogs.asked().back().kind, k.dialog);
        }
        // Keys of the bar's commands: each triggers the command its button gives, while the
        // button is offered.
        struct CommandKey {
            QKeySequence keys;
            Command command;
        };
        // Standard keys take the binding of the platform the test runs on. The order matters:
        // FindInText has to find the text before FindDown and FindUp can be triggered.
        const CommandKey commandKeys[] = {{QKeySequence::Find, Command::Search},
                                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), Command::FindInText},
                                          {QKeySequence::FindNext, Command::FindDown},
                                          {QKeySequence::FindPrevious, Command::FindUp},
                                          {QKeySequence::Print, Command::Print}};
        // FINDT asks what to find; down and up are offered once it has found it.
        f.dialogs.answer(QStringLiteral("текст"));
        for (const CommandKey &k : commandKeys) {
            QSignalSpy triggered(w->actions().action(k.command), &QAction::triggered);
            QTest::keySequence(w, k.keys);
            // A count of 0 would mean the command is not offered or its key is ambiguous, since Qt
            // triggers no action when two claim the same shortcut.
            QVERIFY2(triggered.size() == 1, qPrintable(k.keys.toString()));
        }
        // With no text on screen FINDT is hidden, and its key does nothing.
        f.select(QStringLiteral("0"));
        QSignalSpy triggered(w->actions().action(Command::FindInText), &QAction::triggered);
        QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        QCOMPARE(triggered.size(), 0);
    }

    // The mark follows each change as it happens, with no wait for the event loop.
    void theTitleMarksUnsavedChanges()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        write(folder + QStringLiteral("/Res/MSab12"), kData);
        f.open(folder);
        QVERIFY(!mainWindow()->isWindowModified());
        QVERIFY(mainWindow()->treeUndo().addSection());
        QVERIFY(mainWindow()->isWindowModified());
        // Qt shows the modified mark in place of this marker; without it in the title the flag
        // would be set but the user would see nothing.
        QVERIFY(mainWindow()->windowTitle().contains(QStringLiteral("[*]")));
        QVERIFY(mainWindow()->reports().writeTreeFile());
        QVERIFY(!mainWindow()->isWindowModified());

        f.select(QStringLiteral("0/0"));
        typeAtEnd(workspace().plainViewer(), QStringLiteral(" more"));
        QVERIFY(mainWindow()->isWindowModified());
        // The node already has its file MSab12 named in the tree, so saving the data is enough to
        // clear the mark and the tree needs no new write.
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        QVERIFY(!mainWindow()->isWindowModified());
    }
};

// The test class is defined in a .cpp file, so the code moc generates for it is included below,
// after the class it refers to.
PRAMO_QTEST_MAIN(TreeUndoTest)
#include "tst_tree_undo.moc"
