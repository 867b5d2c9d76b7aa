/*
 * Runs the commands that open, create, save, leave and close a collection, and the opening of help
 * files, against real folders in a temporary place. Each test builds its own StoreFixture, queues
 * the dialog answers in the order the command will ask for them, gives the command, then compares
 * the document, the window and the files on disk. The helpers make a collection with saved data,
 * leave an edit unfinished in it and go away by one of four ways; the tests of pending edits and
 * failed saves combine these through data rows.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"

#include "app/command_handler.h"
#include "helpers/test_window.h"
#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "controls/notice_window.h"
#include "help/help_documents.h"
#include "model/collection_model.h"
#include "model/settings_store.h"
#include "model/tree_node.h"
#include "platform/program_folder.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {
// One section with two children, so nodeCount() is 3 and the children are rows "0/0" and "0/1".
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\nP|1|Второй|1|\r\n";

// A node never given data, and one whose plain text was saved as MSaaaa.
const QByteArray kDataTree = "R|0|Раздел|0|\r\nP|1|Пустой|1|\r\nP|1|Сохранённый|2|MS@MSaaaa\r\n";
// The first line holds the font and the text follows, so the tests compare only how a file ends,
// from the line break before the text on.
const QByteArray kSavedText = "@&|Arial|10|0|clBlack\r\nстарое\r\n";
// Closing the window and leaving for another collection ask the same question, so one constant
// serves the tests of both.
const QString kAskCloseUnsaved =
    QStringLiteral("Изменения не удалось сохранить. Закрыть без сохранения? Ответ «Нет» оставит всё открытым: "
                   "сборник можно сохранить в другом месте командой «Сохранить сборник(как)».");

// The data file is closed as the QFile goes out of scope on return, so its bytes are on disk
// before a caller opens the collection.
QString makeDataCollection(StoreFixture &f, const QString &name)
{
    const QString folder = f.makeCollection(name, kDataTree);
    QFile data(folder + QStringLiteral("/Res/MSaaaa"));
    if (data.open(QIODevice::WriteOnly))
        data.write(kSavedText);
    return folder;
}

// The collection a way out leads to: a new one in a group folder, or another that exists.
QString collectionToGoTo(StoreFixture &f, const QString &way)
{
    QDir().mkpath(f.root() + QStringLiteral("/group"));
    // For "new" the path is only named, not made, so whether the folder exists later tells if the
    // command created it.
    return way == QLatin1String("new") ? f.root() + QStringLiteral("/group/Б")
                                       : f.makeCollection(QStringLiteral("Б"), kTree);
}

// insertPlainText() writes at the cursor, hence the move to the end first. A node with plain text
// has to be selected.
void typeAtEnd(const QString &text)
{
    workspace().plainViewer()->moveCursor(QTextCursor::End);
    workspace().plainViewer()->insertPlainText(text);
}

// F2 on the node, and a new caption typed into the editor, which stays open.
bool startRename(StoreFixture &f, const QString &rows, const QString &caption)
{
    f.select(rows);
    QTest::keyClick(collectionTree(), Qt::Key_F2);
    // The tree view makes its item editor a child of the viewport, so null here means that F2
    // started no editing.
    auto *editor = collectionTree()->viewport()->findChild<QLineEdit *>();
    if (!editor)
        return false;
    // The text is set without Enter or a loss of focus, so the new caption is still uncommitted
    // when the test goes on.
    editor->setText(caption);
    return true;
}

// The pending edit of each kind: plain text given to a node and never saved, an edit of text
// saved before, and a rename in progress.
bool makePendingEdit(StoreFixture &f, const QString &edit)
{
    if (edit == QLatin1String("new text")) {
        f.select(QStringLiteral("0/0"));
        bars().dataKindBox->setCurrentIndex(0);
        setNodeData();
        typeAtEnd(QStringLiteral("заметка"));
        // "MS@" with no name behind it: the node has its kind of data, but no file until a save
        // gives it one.
        return f.node(QStringLiteral("0/0"))->data()->data_ref == QLatin1String("MS@");
    }
    if (edit == QLatin1String("saved text")) {
        // Row "0/1" is the node whose file holds "старое"; the text becomes "старое и новое".
        f.select(QStringLiteral("0/1"));
        typeAtEnd(QStringLiteral(" и новое"));
        return collectionDocument().hasPendingData();
    }
    // Any other word means the rename, done on the node that has no data.
    return startRename(f, QStringLiteral("0/0"), QStringLiteral("Переименован"));
}

// The ways that drop the open tree; "open" and "new" go on to the collection at other. A valid
// answer is queued after those the way's own dialogs take.
void leaveCollection(StoreFixture &f, const QString &way, const QString &other, const QVariant &answer = {})
{
    // A new collection takes two answers, the group folder and then the name: for "/t/group/Б"
    // these are "/t/group" and "Б". Opening takes the whole path as one answer.
    if (way == QLatin1String("open") || way == QLatin1String("new")) {
        const bool open = way == QLatin1String("open");
        f.dialogs.answer(open ? other : QFileInfo(other).absolutePath());
        if (!open)
            f.dialogs.answer(QFileInfo(other).fileName());
    }
    // Tested for validity, not for truth: false is a real answer (No) and has to be queued, while
    // the default QVariant means that no further question is expected.
    if (answer.isValid())
        f.dialogs.answer(answer);
    if (way == QLatin1String("close")) {
        f.window->close();
    } else if (way == QLatin1String("open")) {
        mainWindow()->collectionCommands().openCollectionCommand();
    } else if (way == QLatin1String("new")) {
        mainWindow()->collectionCommands().newCollectionCommand();
    } else {
        // The command itself: its button is offered only while the list is switched on.
        mainWindow()->collectionCommands().returnToCollectionList();
    }
}

// The tests compare the count with 0 or 1, to prove that a question did not come at all or came
// just once.
qsizetype countAsked(const StoreFixture &f, const QString &kind)
{
    const auto &asked = f.dialogs.asked();
    return std::count_if(asked.begin(), asked.end(), [&](const auto &a) { return a.kind == kind; });
}

// Messages show paths with the platform's separators, so the path is converted before the search.
bool anyMessageNames(const StoreFixture &f, const QString &path)
{
    const QStringList messages = f.dialogs.messages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const QString &m) { return m.contains(QDir::toNativeSeparators(path)); });
}

// Joins the notice's labels with line breaks, so a notice of one line compares equal to its plain
// text.
QString noticeText()
{
    QStringList lines;
    for (const QLabel *l : (&mainWindow()->notice())->noticeLines())
        lines << l->text();
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// QTest calls a test function once for each data row, and as the fixture is built inside the
// function, every row gets a fresh folder and window.
class CollectionCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void openShowsTheTreeAndTheFolderAsCaption()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        QVERIFY(collectionTree() && collectionTree()->isVisible());
        QVERIFY(!bars().listPanel->isVisible());
        QCOMPARE(collectionModel().nodeCount(), 3);
        // The title names the collection and the program.
        QCOMPARE(shownTitle(f.window.get()), QStringLiteral("Дом \u2014 Pramo#"));
        // The start folder becomes the parent of the collection opened: root/Дом gives root.
        QCOMPARE(mainWindow()->collectionCommands().startFolder(), f.root());
        // Opening asks for the folder and nothing more.
        QCOMPARE(f.dialogs.asked().size(), size_t(1));
        QCOMPARE(f.dialogs.asked().front().title, QStringLiteral("Выбор сборника"));
    }

    // The second folder exists but has neither Res nor a tree file. It is refused with a notice,
    // and the document and the model must stay those of "Дом".
    void openingANonCollectionKeepsTheOpenOne()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        QDir().mkpath(f.root() + QStringLiteral("/plain"));
        f.open(f.root() + QStringLiteral("/plain"));
        QVERIFY((&mainWindow()->notice())->isVisible());
        QCOMPARE(noticeText(), QStringLiteral("Этот каталог не является сборником или нарушена структура!"));
        QCOMPARE((&mainWindow()->notice())->windowTitle(), QStringLiteral("Предупреждение"));
        QCOMPARE(collectionDocument().folder(), folder);
        QCOMPARE(collectionModel().nodeCount(), 3);
    }

    void malformedTreeKeepsTheNodesBeforeIt()
    {
        StoreFixture f;
        const QByteArray damaged = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\nP|x|Плохой|1|\r\nP|1|После|1|\r\n";
        const QString folder = f.makeCollection(QStringLiteral("Дом"), damaged);
        f.open(folder);
        QCOMPARE(collectionModel().nodeCount(), 2);
        // value(0) gives an empty string when no message came, so the check fails instead of
        // indexing an empty list.
        QVERIFY(f.dialogs.messages().value(0).startsWith(
            QStringLiteral("строка 3: глубина \"x\" не является десятичным числом\nФайл дерева ")));
        QVERIFY(collectionTree()->isVisible());
        // A rewrite would lose what was not read: the tree is read-only and the file stays.
        editTree(TreeCommand::NewSection);
        // The attempted edit and the close are the two occasions for a write. A count still at 2
        // shows that the edit was refused, and the file must be the damaged one byte for byte.
        mainWindow()->close();
        QCOMPARE(collectionModel().nodeCount(), 2);
        QCOMPARE(f.treeFile(folder), damaged);
    }

    // The name is a QVariant because cancelling (an invalid value) and an empty name (a valid,
    // empty string) are different answers, though both create nothing.
    void newCollection_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<bool>("created");
        // Accepting the proposed name as it stands counts as no choice, so nothing is created.
        QTest::newRow("proposed name left") << QVariant(QStringLiteral("Новый")) << false;
        QTest::newRow("cancelled") << QVariant() << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("a name") << QVariant(QStringLiteral("Работа")) << true;
    }

    // The command asks for the group folder first and the name second, so the answers are queued
    // in that order.
    void newCollection()
    {
        QFETCH(QVariant, name);
        QFETCH(bool, created);
        StoreFixture f;
        const QString group = f.root() + QStringLiteral("/group");
        QDir().mkpath(group);
        f.dialogs.answer(group);
        f.dialogs.answer(name);
        mainWindow()->collectionCommands().newCollectionCommand();
        // Counts the folders in the group, so a refused name must leave nothing half made behind.
        QCOMPARE(QDir(group).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), created ? 1 : 0);
        if (created) {
            const QString folder = group + QStringLiteral("/Работа");
            QVERIFY(QFileInfo(folder + QStringLiteral("/Res")).isDir());
            QCOMPARE(f.treeFile(folder), QByteArray());
            QCOMPARE(collectionDocument().folder(), folder);
            QVERIFY(collectionTree());
        }
    }

    // Two refusals, told in different ways: a name already taken brings a notice, while a chosen
    // folder that is itself a collection brings a message.
    void newCollectionRefusals()
    {
        StoreFixture f;
        const QString group = f.root() + QStringLiteral("/group");
        QDir().mkpath(group + QStringLiteral("/Есть/Res"));
        f.dialogs.answer(group);
        f.dialogs.answer(QStringLiteral("Есть"));
        mainWindow()->collectionCommands().newCollectionCommand();
        QCOMPARE(noticeText(), QStringLiteral("Сборник уже есть!"));

        // No name is queued, as the folder has to be refused before a name is asked for.
        f.dialogs.answer(group + QStringLiteral("/Есть"));
        mainWindow()->collectionCommands().newCollectionCommand();
        QCOMPARE(f.dialogs.messages().last(), QStringLiteral("Каталог не является групповым"));
    }

    // Saving elsewhere moves the document: its folder, tree file name and title follow the chosen
    // path, and the missing Res is made on the way.
    void saveAsIntoAFolderWithoutRes()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        const QString other = f.root() + QStringLiteral("/other");
        QDir().mkpath(other);
        f.dialogs.answer(other + QStringLiteral("/Дерево.txt"));
        mainWindow()->collectionCommands().saveCollectionCommand(true);
        QVERIFY(QFileInfo(other + QStringLiteral("/Res")).isDir());
        QCOMPARE(f.read(other + QStringLiteral("/Дерево.txt")), kTree);
        QCOMPARE(collectionDocument().treeFileName(), QStringLiteral("Дерево.txt"));
        QCOMPARE(collectionDocument().folder(), other);
        QCOMPARE(shownTitle(f.window.get()), QStringLiteral("other \u2014 Pramo#"));
        // One dialog for the opening and one for the save.
        QCOMPARE(f.dialogs.asked().size(), size_t(2));
        QCOMPARE(f.dialogs.asked().back().title, QStringLiteral("Сохранить сборник в файл"));
    }

    // A folder standing at the target path makes the write fail. The document may take over the
    // new folder and file name only after a write that succeeded, or later saves would go to the
    // place that failed.
    void failedSaveAsStaysWhereItWas()
    {
        StoreFixture f;
        const QString home = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(home);
        const QString other = f.root() + QStringLiteral("/other");
        StoreFixture::blockWrites(other + QStringLiteral("/Дерево.txt"));
        f.dialogs.answer(other + QStringLiteral("/Дерево.txt"));
        mainWindow()->collectionCommands().saveCollectionCommand(true);
        QVERIFY(anyMessageNames(f, other + QStringLiteral("/Дерево.txt")));
        QCOMPARE(collectionDocument().folder(), home);
        QCOMPARE(collectionDocument().treeFileName(), QStringLiteral("SpisTree.txt"));
        QCOMPARE(shownTitle(f.window.get()), QStringLiteral("Дом \u2014 Pramo#"));
    }

    // With its last node deleted the tree has nothing to write. Neither the save command nor
    // closing may replace the file with an empty one, so the old line must still be on disk.
    void emptyTreeIsNeverWritten()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Один|0|\r\n");
        f.open(folder);
        f.select(QStringLiteral("0"));
        // Answers the question asked before a deletion.
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        QVERIFY(collectionModel().isEmpty());
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        mainWindow()->close();
        QCOMPARE(f.treeFile(folder), QByteArray("R|0|Один|0|\r\n"));
    }

    // The cut's marker ends with its tree; the cut waits for a paste in the collection opened.
    void pendingCutEndsWhenAnotherCollectionOpens()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        f.select(QStringLiteral("0/0"));
        editTree(TreeCommand::Cut);
        QVERIFY(collectionModel().cutNode());
        QVERIFY(collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
        f.open(f.makeCollection(QStringLiteral("Сад"), kTree));
        QVERIFY(!collectionModel().cutNode());
        QVERIFY(collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
        // With no marked node left, a new cut can be started in the tree just opened.
        QVERIFY(collectionTree()->menuItem(TreeCommand::Cut)->isEnabled());
    }

    // Neither edit is saved by a command: the new section is written when another collection
    // opens, the new subsection when the window closes.
    void changesAreWrittenOnExitAndOnOpen()
    {
        StoreFixture f;
        const QString home = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(home);
        editTree(TreeCommand::NewSection);
        f.open(f.makeCollection(QStringLiteral("Сад"), kTree));
        QVERIFY(f.treeFile(home).endsWith("R|0|Раздел корневой|0|\r\n"));
        f.select(QStringLiteral("0"));
        // With the section at row 0 selected, the new node goes below it, so its line in the file
        // begins with P|1.
        editTree(TreeCommand::NewSubsection);
        f.window->close();
        QVERIFY(f.treeFile(f.root() + QStringLiteral("/Сад")).contains("P|1|Подраздел|1|\r\n"));
    }

    void returnToTheListDropsTheTree()
    {
        StoreFixture f;
        // OP_SP is offered only while the list is switched on.
        settings().yes_spis = true;
        // The window is built again so that it starts with the list switched on.
        f.restart();
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        QTest::mouseClick(f.window->bars().collectionListButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(!collectionTree());
        QVERIFY(bars().listPanel->isVisible());
        // The tree view is gone, yet the document keeps its folder.
        QVERIFY(!collectionDocument().folder().isEmpty());
        // Without a tree the text commands do nothing.
        QTest::mouseClick(f.window->bars().fontButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(countAsked(f, QStringLiteral("font")), 0);
    }

    // Four ways of leaving by three kinds of edit, 12 rows in all.
    void pendingEditsGoIntoTheCollectionLeft_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("edit");
        for (const char *way : {"close", "open", "new", "list"}) {
            for (const char *edit : {"new text", "saved text", "rename"})
                QTest::addRow("%s, %s", way, edit) << QString::fromLatin1(way) << QString::fromLatin1(edit);
        }
    }

    // Whatever way is taken, the edit has to land in А without a question, and nothing of it may
    // get into Б.
    void pendingEditsGoIntoTheCollectionLeft()
    {
        QFETCH(QString, way);
        QFETCH(QString, edit);
        StoreFixture f;
        const QString a = makeDataCollection(f, QStringLiteral("А"));
        const QString b = collectionToGoTo(f, way);
        f.open(a);
        QVERIFY(makePendingEdit(f, edit));
        leaveCollection(f, way, b);

        const QByteArray tree = f.treeFile(a);
        const QStringList res = QDir(a + QStringLiteral("/Res")).entryList(QDir::Files);
        if (edit == QLatin1String("new text")) {
            QCOMPARE(res.size(), 2);
            // The program makes up the new file's name, which may sort before or after MSaaaa, so
            // it is found by exclusion.
            const QString name = res.first() == QLatin1String("MSaaaa") ? res.last() : res.first();
            // The bare "MS@" has been completed with that name, and the fourth field went from 1
            // to 2 now that the node has data.
            QVERIFY(tree.contains(("P|1|Пустой|2|MS@" + name + "\r\n").toUtf8()));
            QVERIFY(f.read(a + QStringLiteral("/Res/") + name).endsWith("\r\nзаметка\r\n"));
        } else if (edit == QLatin1String("saved text")) {
            // Text saved before keeps its file: no second one may appear beside MSaaaa.
            QCOMPARE(res, QStringList{QStringLiteral("MSaaaa")});
            QVERIFY(f.read(a + QStringLiteral("/Res/MSaaaa")).endsWith("\r\nстарое и новое\r\n"));
        } else {
            QVERIFY(tree.contains("P|1|Переименован|1|\r\n"));
        }
        if (way == QLatin1String("open") || way == QLatin1String("new")) {
            QCOMPARE(collectionDocument().folder(), b);
            // A collection that was opened keeps its tree unchanged, a new one begins with an
            // empty file.
            QCOMPARE(f.treeFile(b), way == QLatin1String("open") ? kTree : QByteArray());
            QVERIFY(QDir(b + QStringLiteral("/Res")).isEmpty());
        }
        QCOMPARE(countAsked(f, QStringLiteral("confirm")), 0);
    }

    void saveCommandsCommitARename_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("save") << false;
        QTest::newRow("save as") << true;
    }

    // The editor is still open when the command runs, so the command itself has to commit the
    // caption before it writes the tree.
    void saveCommandsCommitARename()
    {
        QFETCH(bool, saveAs);
        StoreFixture f;
        const QString home = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(home);
        QVERIFY(startRename(f, QStringLiteral("0/1"), QStringLiteral("Переименован")));
        const QString target = (saveAs ? f.root() + QStringLiteral("/other") : home) + QStringLiteral("/SpisTree.txt");
        // Only saving under another name asks for a path.
        if (saveAs)
            f.dialogs.answer(target);
        mainWindow()->collectionCommands().saveCollectionCommand(saveAs);
        QVERIFY(f.read(target).contains("P|1|Переименован|1|\r\n"));
    }

    // Four sets of blocked places, each with both answers, make 8 rows. The last set blocks all
    // three at once, to show that one question still covers them.
    void failedSaveAtClosingAsksOnce_data()
    {
        QTest::addColumn<QStringList>("blocked"); // tree, data, settings
        QTest::addColumn<bool>("stay");
        const QStringList cases[] = {{QStringLiteral("tree")}, {QStringLiteral("data")}, {QStringLiteral("settings")},
                                     {QStringLiteral("tree"), QStringLiteral("data"), QStringLiteral("settings")}};
        for (const QStringList &blocked : cases) {
            QTest::addRow("%s, close", qPrintable(blocked.join(QLatin1Char('+')))) << blocked << false;
            QTest::addRow("%s, stay", qPrintable(blocked.join(QLatin1Char('+')))) << blocked << true;
        }
    }

    // Three edits are made pending, in the text, the section's caption and the window layout, so
    // that each of the three files is due for writing whichever is blocked.
    void failedSaveAtClosingAsksOnce()
    {
        QFETCH(QStringList, blocked);
        QFETCH(bool, stay);
        StoreFixture f;
        const QString home = makeDataCollection(f, QStringLiteral("Дом"));
        f.open(home);
        QVERIFY(makePendingEdit(f, QStringLiteral("saved text")));
        QVERIFY(collectionModel().setData(collectionModel().index(0, 0), QStringLiteral("Другое")));
        // With save_win set and the width changed by 10, the settings too have something to write
        // at closing.
        settings().save_win = true;
        f.window->resize(f.window->width() + 10, f.window->height()); // the layout changes
        QVERIFY(mainWindow()->layoutChanged());

        QStringList paths;
        for (const QString &what : blocked) {
            // Data is blocked through the Res folder as a whole: a file takes its place, so MSaaaa
            // can't be written inside it.
            if (what == QLatin1String("tree"))
                paths << home + QStringLiteral("/SpisTree.txt");
            else if (what == QLatin1String("data"))
                paths << home + QStringLiteral("/Res");
            else
                paths << settingsFilePath();
        }
        // The settings path may hold a folder (while blocked) or a file (once written), so both
        // removals are run. The guard also acts when a failed check returns early.
        const auto cleanUp = qScopeGuard([] {
            QDir(settingsFilePath()).removeRecursively();
            QFile::remove(settingsFilePath());
        });
        for (const QString &p : paths)
            StoreFixture::blockWrites(p);

        // Yes means closing without the edits, so the answer is the opposite of stay, and close()
        // has to return that same value.
        f.dialogs.answer(!stay);
        QCOMPARE(f.window->close(), !stay);
        QCOMPARE(countAsked(f, QStringLiteral("confirm")), 1);
        QCOMPARE(f.dialogs.asked().back().text, kAskCloseUnsaved);
        for (const QString &p : paths) {
            // The message names the file that failed, so for a blocked Res that is MSaaaa inside
            // it.
            const QString file = p.endsWith(QLatin1String("/Res")) ? p + QStringLiteral("/MSaaaa") : p;
            QVERIFY2(anyMessageNames(f, file), qPrintable(file));
        }
        // One message for each blocked place, with no repeats.
        QCOMPARE(f.dialogs.messages().size(), paths.size());
        if (!stay)
            return;

        // Staying keeps every edit pending; once the disk is right the next close writes them.
        QVERIFY(f.window->isVisible());
        for (const QString &p : paths)
            StoreFixture::unblockWrites(p);
        QVERIFY(f.window->close());
        // Still 1, counted from the first close: the second had no failure to ask about.
        QCOMPARE(countAsked(f, QStringLiteral("confirm")), 1);
        QVERIFY(f.treeFile(home).startsWith("R|0|Другое|0|\r\n"));
        // Res was put back empty, so the whole of MSaaaa has to come from the pending text.
        QVERIFY(f.read(home + QStringLiteral("/Res/MSaaaa")).endsWith("\r\nстарое и новое\r\n"));
        QVERIFY(f.read(settingsFilePath()).startsWith("save_win|"));
    }

    // Closing the window has its own test above; these are the three ways that drop the tree while
    // the window stays, each with both answers.
    void failedSaveBeforeLeavingAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("stay");
        for (const char *way : {"open", "new", "list"}) {
            QTest::addRow("%s, stay", way) << QString::fromLatin1(way) << true;
            QTest::addRow("%s, drop", way) << QString::fromLatin1(way) << false;
        }
    }

    // Saving the text fails because a file stands in place of Res. Staying must keep А open with
    // its edit; dropping must go through to Б or to the list.
    void failedSaveBeforeLeavingAsks()
    {
        QFETCH(QString, way);
        QFETCH(bool, stay);
        StoreFixture f;
        const QString a = makeDataCollection(f, QStringLiteral("А"));
        const QString b = collectionToGoTo(f, way);
        f.open(a);
        QVERIFY(makePendingEdit(f, QStringLiteral("saved text")));
        StoreFixture::blockWrites(a + QStringLiteral("/Res"));
        // The question gets !stay: No keeps everything open, Yes drops the edit.
        leaveCollection(f, way, b, !stay);
        QCOMPARE(countAsked(f, QStringLiteral("confirm")), 1);
        QCOMPARE(f.dialogs.asked().back().text, kAskCloseUnsaved);
        QVERIFY(anyMessageNames(f, a + QStringLiteral("/Res/MSaaaa")));
        if (stay) {
            QCOMPARE(collectionDocument().folder(), a);
            QVERIFY(collectionTree() && collectionTree()->isVisible());
            QVERIFY(collectionDocument().hasPendingData());
            QVERIFY(workspace().plainViewer()->toPlainText().endsWith(QStringLiteral("и новое")));
            // Б exists beforehand except for "new", whose folder must not be made before the user
            // agrees to leave.
            QCOMPARE(QFileInfo::exists(b), way != QLatin1String("new"));
        } else {
            QVERIFY(!collectionDocument().hasPendingData());
            if (way == QLatin1String("list"))
                QVERIFY(!collectionTree());
            else
                QCOMPARE(collectionDocument().folder(), b);
            // What was dropped is not asked about again.
            f.window->close();
            // The count stays at 1, since the dropped edit is no longer pending when the window
            // closes.
            QCOMPARE(countAsked(f, QStringLiteral("confirm")), 1);
        }
        // Б is absent only when the user stayed instead of making a new collection; in the other
        // cases no data of А may have got into its Res.
        if (QFileInfo(b).isDir())
            QVERIFY(QDir(b + QStringLiteral("/Res")).isEmpty());
    }

    // First the reader is missing and a message says so. Then the file name is empty and the menu
    // item must do nothing: path_pdf still names the missing reader, so an attempt to start it
    // would bring the message again.
    void helpReaderThatIsMissing()
    {
        StoreFixture f;
        settings().path_pdf = f.root() + QStringLiteral("/no-reader");
        mainWindow()->helpDocuments().open(QStringLiteral("Краткое.pdf"));
        QCOMPARE(f.dialogs.messages().last(), QStringLiteral("Ошибка запуска программы чтения pdf2"));
        settings().name_pdf.clear();
        f.dialogs.clear();
        f.window->helpMenu()->actions().at(1)->trigger(); // "Описание"
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // A shell would split the first name at its spaces and semicolon, and the second, given bare,
    // would read as an option.
    void helpReaderGetsTheFileAsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("shell characters") << QStringLiteral("Моё описание; rm -rf x.pdf");
        QTest::newRow("starts with a dash") << QStringLiteral("--version.pdf");
    }

    // The name is found in the program folder and handed over as an absolute path, so that no
    // name reads as an option.
    void helpReaderGetsTheFileAsOneArgument()
    {
        QFETCH(QString, name);
        StoreFixture f;
        const QString help = QDir(programFolder()).filePath(name);
        QFile doc(help);
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        // The program folder is not the fixture's, so the test has to remove the file itself,
        // after a failed check too.
        const auto drop = qScopeGuard([&] { QFile::remove(help); });
        const QString out = f.root() + QStringLiteral("/args");
        const QString script = f.root() + QStringLiteral("/reader.sh");
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // The script writes each argument followed by a bar: one argument a gives "a|", two give
        // "a|b|", so a name broken into pieces would show. arg() fills in %1 and leaves %s alone.
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(out).toUtf8());
        s.close();
        // Without the owner's execute bit the script could not be started as a program.
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        settings().path_pdf = script;
        mainWindow()->helpDocuments().open(name);
        // A single bar at the very end proves that there was one argument, and the full path shows
        // that the name was looked up in the program folder.
        QCOMPARE(QString::fromUtf8(f.read(out)), help + QLatin1Char('|'));
        QVERIFY(f.dialogs.messages().isEmpty());
    }
};

PRAMO_QTEST_MAIN(CollectionCommandsTest)
#include "tst_collection_commands.moc"
