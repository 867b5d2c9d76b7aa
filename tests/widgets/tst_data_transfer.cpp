#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "model/collection_model.h"
#include "model/trash_can.h"
#include "model/tree_node.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/tree_undo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

// Data files go with their nodes: "Сохранить сборник(как)" into another folder takes the files the
// tree names, and nodes copied or cut in one collection are pasted into another with theirs.
namespace {

const QByteArray kText = "@&|Arial|10|0|clBlack\r\nтекст дома\r\n";
// Bytes that no text reading would keep as they are.
const QByteArray kPictures = QByteArray("\xff\x00\x01\r\n\x80", 6).repeated(100);
// A branch with two data nodes, a node whose data was never saved and one whose file is gone.
const QByteArray kHomeTree = "R|0|Раздел|0|\r\nP|1|Ветка|1|\r\nP|2|Текст|2|MS@MSaaaa\r\nP|2|Картинки|4|IM@IMbbbb\r\n"
                             "P|2|Пустой|3|MR@\r\nP|2|Пропал|2|MS@MSgone\r\nP|1|Другой|1|\r\n";
const QByteArray kGardenTree = "R|0|Сад|0|\r\nP|1|Свой|2|MS@MSaaaa\r\n";
const QByteArray kGardenText = "@&|Arial|10|0|clBlack\r\nсвоё\r\n";

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString makeHome(StoreFixture &f)
{
    const QString home = f.makeCollection(QStringLiteral("Дом"), kHomeTree);
    write(home + QStringLiteral("/Res/MSaaaa"), kText);
    write(home + QStringLiteral("/Res/IMbbbb"), kPictures);
    // Named by no node: it stays behind.
    write(home + QStringLiteral("/Res/MSorph"), "@&|Arial|10|0|clBlack\r\nничей\r\n");
    return home;
}

QString makeGarden(StoreFixture &f)
{
    const QString garden = f.makeCollection(QStringLiteral("Сад"), kGardenTree);
    write(garden + QStringLiteral("/Res/MSaaaa"), kGardenText);
    return garden;
}

QStringList resFiles(const QString &folder)
{
    return QDir(folder + QStringLiteral("/Res")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QAction *menuAction(const QString &text)
{
    for (QAction *a : mainWindow()->actionsMenu()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

void saveAs(StoreFixture &f, const QString &file)
{
    f.dialogs.answer(file);
    menuAction(QStringLiteral("Сохранить сборник(как)"))->trigger();
}

// The tree's popup menu item, as the user picks it.
void pick(TreeCommand command)
{
    QAction *item = collectionTree()->menuItem(command);
    QVERIFY(item->isEnabled());
    item->trigger();
}

// A file larger than a data file may be, which costs no room on disk.
void makeHuge(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize((qint64(1) << 30) + 1));
}

QString dataFile(const QString &folder, const TreeNode *node)
{
    return folder + QStringLiteral("/Res/") + node->data()->fileName();
}

} // namespace

class DataTransferTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dataHome;

private slots:
    void init() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path())); }

    void saveAsTakesTheDataFilesNamed_data()
    {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("another folder") << true;
        QTest::newRow("same folder") << false;
    }

    void saveAsTakesTheDataFilesNamed()
    {
        QFETCH(bool, elsewhere);
        StoreFixture f;
        const QString home = makeHome(f);
        f.open(home);
        const QString other = elsewhere ? f.root() + QStringLiteral("/Копия") : home;
        saveAs(f, other + QStringLiteral("/Копия.txt"));
        QCOMPARE(f.read(other + QStringLiteral("/Копия.txt")), kHomeTree);
        QCOMPARE(collectionDocument().folder(), other);
        // Only the files the tree names, byte for byte; the source keeps its own.
        const QStringList expected = elsewhere ? QStringList{QStringLiteral("IMbbbb"), QStringLiteral("MSaaaa")}
                                               : QStringList{QStringLiteral("IMbbbb"), QStringLiteral("MSaaaa"),
                                                             QStringLiteral("MSorph")};
        QCOMPARE(resFiles(other), expected);
        QCOMPARE(f.read(other + QStringLiteral("/Res/MSaaaa")), kText);
        QCOMPARE(f.read(other + QStringLiteral("/Res/IMbbbb")), kPictures);
        QCOMPARE(f.treeFile(home), kHomeTree);
        QCOMPARE(resFiles(home).size(), 3);

        // The nodes find their data there, and an edit goes into the copy only.
        f.dialogs.clear();
        f.select(QStringLiteral("0/0/0"));
        QCOMPARE(f.dialogs.messages(), QStringList());
        QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("текст дома"));
        workspace().plainViewer()->moveCursor(QTextCursor::End);
        workspace().plainViewer()->insertPlainText(QStringLiteral("!"));
        f.select(QStringLiteral("0"));
        QVERIFY(f.read(other + QStringLiteral("/Res/MSaaaa")).endsWith("дома!\r\n"));
        if (elsewhere)
            QCOMPARE(f.read(home + QStringLiteral("/Res/MSaaaa")), kText);
    }

    // Another collection's file of the same name is never written over; the same bytes under the
    // same name are the collection's already.
    void saveAsBesideAnotherCollectionsData_data()
    {
        QTest::addColumn<QByteArray>("there");
        QTest::addColumn<bool>("saved");
        QTest::newRow("other bytes") << kGardenText << false;
        QTest::newRow("the same bytes") << kText << true;
    }

    void saveAsBesideAnotherCollectionsData()
    {
        QFETCH(QByteArray, there);
        QFETCH(bool, saved);
        StoreFixture f;
        const QString home = makeHome(f);
        const QString garden = f.makeCollection(QStringLiteral("Сад"), kGardenTree);
        write(garden + QStringLiteral("/Res/MSaaaa"), there);
        f.open(home);
        saveAs(f, garden + QStringLiteral("/Дом.txt"));
        QCOMPARE(f.read(garden + QStringLiteral("/Res/MSaaaa")), there);
        QCOMPARE(QFileInfo::exists(garden + QStringLiteral("/Дом.txt")), saved);
        QCOMPARE(collectionDocument().folder(), saved ? garden : home);
        if (saved) {
            QCOMPARE(f.read(garden + QStringLiteral("/Res/IMbbbb")), kPictures);
            return;
        }
        QCOMPARE(f.dialogs.messages(),
                 QStringList{QStringLiteral("Сборник не сохранён: в выбранной папке уже есть другой файл данных с тем же "
                                            "именем. Выберите новую папку. Файл: ")
                             + QDir::toNativeSeparators(garden + QStringLiteral("/Res/MSaaaa"))});
        // Nothing of the refused save stays there.
        QCOMPARE(resFiles(garden), QStringList{QStringLiteral("MSaaaa")});
    }

    // A file that cannot be copied is named; the copies made before it go again and no tree file
    // is written.
    void saveAsWithAFileThatCannotBeCopied()
    {
        StoreFixture f;
        const QString home = makeHome(f);
        makeHuge(home + QStringLiteral("/Res/IMbbbb"));
        f.open(home);
        const QString other = f.root() + QStringLiteral("/Копия");
        saveAs(f, other + QStringLiteral("/SpisTree.txt"));
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.messages().front().contains(QDir::toNativeSeparators(home + QStringLiteral("/Res/IMbbbb"))));
        QVERIFY(!QFileInfo::exists(other + QStringLiteral("/SpisTree.txt")));
        QCOMPARE(resFiles(other), QStringList());
        QCOMPARE(collectionDocument().folder(), home);
        QVERIFY(!mainWindow()->findChild<QProgressDialog *>());
    }

    // Many files are copied under a progress bar, which can stop the save: nothing of it stays.
    void manyFilesShowAProgressBarThatStops_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("stopped") << true;
        QTest::newRow("to the end") << false;
    }

    void manyFilesShowAProgressBarThatStops()
    {
        QFETCH(bool, stop);
        StoreFixture f;
        QByteArray tree = "R|0|Раздел|0|\r\n";
        const QString home = f.makeCollection(QStringLiteral("Дом"), QByteArray());
        for (int i = 0; i < 60; ++i) {
            const QString name = QStringLiteral("MS%1").arg(i, 4, 10, QLatin1Char('0'));
            tree += "P|1|Узел|2|MS@" + name.toUtf8() + "\r\n";
            write(home + QStringLiteral("/Res/") + name, kText + QByteArray::number(i));
        }
        write(home + QStringLiteral("/SpisTree.txt"), tree);
        f.open(home);
        const QString other = f.root() + QStringLiteral("/Копия");
        int shownMaximum = 0;
        QTimer::singleShot(0, [&] {
            if (auto *progress = mainWindow()->findChild<QProgressDialog *>()) {
                shownMaximum = progress->isVisible() ? progress->maximum() : -1;
                if (stop)
                    QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            }
        });
        saveAs(f, other + QStringLiteral("/SpisTree.txt"));
        QCOMPARE(shownMaximum, 60);
        QCOMPARE(QFileInfo::exists(other + QStringLiteral("/SpisTree.txt")), !stop);
        QCOMPARE(resFiles(other).size(), stop ? 0 : 60);
        QCOMPARE(collectionDocument().folder(), stop ? home : other);
        if (!stop)
            QCOMPARE(f.read(other + QStringLiteral("/Res/MS0059")), kText + "59");
        QCOMPARE(f.dialogs.messages(), QStringList());
    }

    // A branch copied or cut in one collection is pasted into another with its data: a name
    // taken there gets a fresh one, the references follow, and a cut leaves the source only
    // once the nodes and their data stand in the target's files.
    void branchGoesToAnotherCollection_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy") << false;
        QTest::newRow("cut") << true;
    }

    void branchGoesToAnotherCollection()
    {
        QFETCH(bool, cut);
        StoreFixture f;
        const QString home = makeHome(f);
        const QString garden = makeGarden(f);
        f.open(home);
        f.select(QStringLiteral("0/0"));
        pick(cut ? TreeCommand::Cut : TreeCommand::Copy);
        f.open(garden);
        QVERIFY(!collectionModel().cutNode());
        f.select(QStringLiteral("0"));
        pick(TreeCommand::Paste);

        TreeNode *branch = f.node(QStringLiteral("0/1"));
        QVERIFY(branch);
        QCOMPARE(branch->caption(), QStringLiteral("Ветка"));
        QCOMPARE(branch->childCount(), 4);
        const TreeNode *text = branch->child(0);
        const TreeNode *pictures = branch->child(1);
        QVERIFY(text->data()->fileName() != QLatin1String("MSaaaa"));
        QVERIFY(text->data()->data_ref.startsWith(QLatin1String("MS@MS")));
        QCOMPARE(f.read(dataFile(garden, text)), kText);
        QCOMPARE(pictures->data()->data_ref, QStringLiteral("IM@IMbbbb"));
        QCOMPARE(f.read(dataFile(garden, pictures)), kPictures);
        // Never saved, and gone: no name that could stand for a file of this collection.
        QCOMPARE(branch->child(2)->data()->data_ref, QStringLiteral("MR@"));
        QCOMPARE(branch->child(3)->data()->data_ref, QStringLiteral("MS@"));
        QCOMPARE(f.read(garden + QStringLiteral("/Res/MSaaaa")), kGardenText);
        QCOMPARE(resFiles(garden).size(), 3);

        const QByteArray pasted = "P|1|Ветка|1|\r\nP|2|Текст|2|" + text->data()->data_ref.toUtf8()
            + "\r\nP|2|Картинки|4|IM@IMbbbb\r\nP|2|Пустой|3|MR@\r\nP|2|Пропал|2|MS@\r\n";
        if (cut) {
            // Written at once, so that the nodes are on disk before they leave home.
            QCOMPARE(f.treeFile(garden), kGardenTree + pasted);
            QCOMPARE(f.treeFile(home), QByteArray("R|0|Раздел|0|\r\nP|1|Другой|1|\r\n"));
            QCOMPARE(resFiles(home), QStringList{QStringLiteral("MSorph")});
            QVERIFY(QFileInfo::exists(m_dataHome.filePath(QStringLiteral("Trash/files/MSaaaa"))));
            QVERIFY(!collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
        } else {
            QCOMPARE(f.treeFile(garden), kGardenTree);
            QCOMPARE(f.treeFile(home), kHomeTree);
            QCOMPARE(resFiles(home).size(), 3);
            // A copy pastes again.
            QVERIFY(collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
        }

        // One step back takes the nodes and the files that came with them; one forward brings both.
        const QString copied = dataFile(garden, text);
        const QString ref = text->data()->data_ref;
        mainWindow()->treeUndo().undoAction()->trigger();
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 1);
        QVERIFY(!QFileInfo::exists(copied));
        QCOMPARE(resFiles(garden), QStringList{QStringLiteral("MSaaaa")});
        mainWindow()->treeUndo().redoAction()->trigger();
        QCOMPARE(f.node(QStringLiteral("0/1/0"))->data()->data_ref, ref);
        QCOMPARE(f.read(copied), kText);
        mainWindow()->close();
        QCOMPARE(f.treeFile(garden), kGardenTree + pasted);
    }

    // A home tree file that changed since the cut is not written over: the user chooses between a
    // copy and nothing.
    void cutWhoseSourceChangedAsks()
    {
        StoreFixture f;
        const QString home = makeHome(f);
        const QString garden = makeGarden(f);
        f.open(home);
        f.select(QStringLiteral("0/0"));
        pick(TreeCommand::Cut);
        f.open(garden);
        const QByteArray changed = kHomeTree + "R|0|Новый|0|\r\n";
        write(home + QStringLiteral("/SpisTree.txt"), changed);
        f.select(QStringLiteral("0"));

        f.dialogs.answer(false);
        pick(TreeCommand::Paste);
        QVERIFY(f.dialogs.asked().back().text.startsWith(QStringLiteral("Вырезанные узлы нельзя убрать из сборника Дом")));
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 1);
        QCOMPARE(resFiles(garden), QStringList{QStringLiteral("MSaaaa")});

        f.dialogs.answer(true);
        pick(TreeCommand::Paste);
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 2);
        QCOMPARE(f.treeFile(home), changed);
        QCOMPARE(resFiles(home).size(), 3);
        QVERIFY(!collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
    }

    // Data that cannot be copied is named, and nothing moves: the cut still waits.
    void pasteWithAFileThatCannotBeCopied()
    {
        StoreFixture f;
        const QString home = makeHome(f);
        makeHuge(home + QStringLiteral("/Res/IMbbbb"));
        const QString garden = makeGarden(f);
        f.open(home);
        f.select(QStringLiteral("0/0"));
        pick(TreeCommand::Cut);
        f.open(garden);
        f.select(QStringLiteral("0"));
        f.dialogs.clear();
        pick(TreeCommand::Paste);
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(f.dialogs.messages().front().contains(QDir::toNativeSeparators(home + QStringLiteral("/Res/IMbbbb"))));
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 1);
        QCOMPARE(resFiles(garden), QStringList{QStringLiteral("MSaaaa")});
        QCOMPARE(f.treeFile(home), kHomeTree);
        QVERIFY(collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
    }

    // Back home, the cut is the tree's own move again: no file is copied or renamed.
    void cutComesHomeAsAMove()
    {
        StoreFixture f;
        const QString home = makeHome(f);
        f.open(home);
        f.select(QStringLiteral("0/0"));
        pick(TreeCommand::Cut);
        f.open(makeGarden(f));
        f.open(home);
        f.select(QStringLiteral("0/1"));
        pick(TreeCommand::Paste);
        QCOMPARE(f.node(QStringLiteral("0/0"))->caption(), QStringLiteral("Другой"));
        QCOMPARE(f.node(QStringLiteral("0/0/0/0"))->data()->data_ref, QStringLiteral("MS@MSaaaa"));
        QCOMPARE(resFiles(home).size(), 3);
        mainWindow()->treeUndo().undoAction()->trigger();
        QCOMPARE(f.node(QStringLiteral("0/0"))->caption(), QStringLiteral("Ветка"));
    }

    // Within one collection a copy takes a copy of each file, under a fresh name, by the keys.
    void copyInTheSameCollectionByKeys()
    {
        StoreFixture f;
        const QString home = makeHome(f);
        f.open(home);
        f.select(QStringLiteral("0/0/0"));
        collectionTree()->setFocus();
        QTest::keyClick(collectionTree(), Qt::Key_C, Qt::ControlModifier);
        f.select(QStringLiteral("0/1"));
        QTest::keyClick(collectionTree(), Qt::Key_V, Qt::ControlModifier);
        const TreeNode *copy = f.node(QStringLiteral("0/1/0"));
        QVERIFY(copy);
        QCOMPARE(copy->caption(), QStringLiteral("Текст"));
        QVERIFY(copy->data()->fileName() != QLatin1String("MSaaaa"));
        QCOMPARE(f.read(dataFile(home, copy)), kText);
        QCOMPARE(f.node(QStringLiteral("0/0/0"))->data()->data_ref, QStringLiteral("MS@MSaaaa"));
        QCOMPARE(collectionTree()->menuItem(TreeCommand::Copy)->text(), QStringLiteral("Копировать узел"));
    }
};

PRAMO_QTEST_MAIN(DataTransferTest)
#include "tst_data_transfer.moc"
