#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "model/editable_collection_model.h"
#include "model/tree_node.h"
#include "platform/program_folder.h"
#include "platform/scripted_dialogs.h"
#include "store/collection_tree.h"
#include "store/tree_view_memory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>

// A collection opens with the branches open and the node current that it was left with, from a
// file of the program folder; a tree changed meanwhile, or a file that reads as nothing, opens
// with what can still be found.
namespace {

// Two nodes of one caption under "Ветка": the second is told from the first by its place.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Ветка|1|\r\nP|2|Лист|1|\r\nP|2|Лист|2|MS@MSab12\r\n"
                         "P|1|Другая|1|\r\nP|2|Икс|1|\r\nR|0|Второй|0|\r\nP|1|Игрек|1|\r\n";
const QByteArray kData = "@&|Arial|10|0|clBlack\r\nвторой лист\r\n";

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString memoryFile() { return programFilePath(QStringLiteral("TreeView.json")); }

bool expanded(StoreFixture &f, const QString &rows)
{
    return collectionTree()->isExpanded(collectionModel().indexFromNode(f.node(rows)));
}

// As the user leaves it: two branches opened by keys, the second "Лист" clicked.
void openBranchesAndChoose(StoreFixture &f)
{
    CollectionTree *tree = collectionTree();
    tree->setFocus();
    f.select(QStringLiteral("0"));
    QTest::keyClick(tree, Qt::Key_Right);
    f.select(QStringLiteral("0/0"));
    QTest::keyClick(tree, Qt::Key_Right);
    const QRect row = tree->visualRect(collectionModel().indexFromNode(f.node(QStringLiteral("0/0/1"))));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(tree->selectedNode(), f.node(QStringLiteral("0/0/1")));
}

void expectAsLeft(StoreFixture &f)
{
    QVERIFY(expanded(f, QStringLiteral("0")));
    QVERIFY(expanded(f, QStringLiteral("0/0")));
    QVERIFY(!expanded(f, QStringLiteral("0/1")));
    QVERIFY(!expanded(f, QStringLiteral("1")));
    QCOMPARE(collectionTree()->selectedNode(), f.node(QStringLiteral("0/0/1")));
    // The node is shown as on any choice of it.
    QVERIFY(workspace().plainViewer() && workspace().plainViewer()->isVisible());
    QCOMPARE(workspace().plainViewer()->toPlainText(), QStringLiteral("второй лист"));
}

} // namespace

class TreeViewMemoryTest : public QObject {
    Q_OBJECT
private slots:
    // Left for another collection, or by closing the program, the tree comes back as it was.
    void aCollectionOpensAsItWasLeft_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("another collection") << QStringLiteral("other");
        QTest::newRow("the collection list") << QStringLiteral("list");
        QTest::newRow("a new start") << QStringLiteral("restart");
    }
    void aCollectionOpensAsItWasLeft()
    {
        QFETCH(QString, leave);
        StoreFixture f;
        const QString home = f.makeCollection(QStringLiteral("Дом"), kTree);
        write(home + QStringLiteral("/Res/MSab12"), kData);
        const QString other = f.makeCollection(QStringLiteral("Другой"), kTree);
        const QStringList files = filesIn(home);
        f.open(home);
        QVERIFY(!expanded(f, QStringLiteral("0")));
        openBranchesAndChoose(f);

        if (leave == QLatin1String("other")) {
            f.open(other);
            // Another collection has a memory of its own: none yet.
            QVERIFY(!expanded(f, QStringLiteral("0")));
            QVERIFY(!collectionTree()->selectedNode());
            f.open(home);
        } else if (leave == QLatin1String("list")) {
            mainWindow()->collectionCommands().returnToCollectionList();
            QVERIFY(!collectionTree());
            f.open(home);
        } else {
            f.reopen(home);
        }
        expectAsLeft(f);
        // Kept in the program folder; the collection holds what it held.
        QVERIFY(QFileInfo(memoryFile()).isFile());
        QCOMPARE(filesIn(home), files);
    }

    // A tree changed on disk since opens with what is still there: a renamed branch and the
    // node under it are passed by, the rest is restored. A file that is not ours reads as
    // nothing remembered. Neither is said to the user.
    void staleOrDamagedMemoryOpensWhatCanBeFound()
    {
        StoreFixture f;
        const QString home = f.makeCollection(QStringLiteral("Дом"), kTree);
        write(home + QStringLiteral("/Res/MSab12"), kData);
        f.open(home);
        openBranchesAndChoose(f);
        f.open(f.makeCollection(QStringLiteral("Другой"), kTree));

        QByteArray renamed = kTree;
        renamed.replace("Ветка", "Сук");
        write(home + QStringLiteral("/SpisTree.txt"), renamed);
        f.dialogs.clear();
        f.open(home);
        QVERIFY(expanded(f, QStringLiteral("0")));
        QVERIFY(!expanded(f, QStringLiteral("0/0")));
        QVERIFY(!collectionTree()->selectedNode());
        QVERIFY(f.dialogs.messages().isEmpty());

        for (const QByteArray &damaged : {QByteArray("{\"collections\":[{\"folder\":7,\"open\":[[\"Раздел\"]]}"),
                                          QByteArray("\x00\xff garbage", 10), QByteArray()}) {
            mainWindow()->collectionCommands().returnToCollectionList();
            write(memoryFile(), damaged);
            f.open(home);
            QVERIFY(!expanded(f, QStringLiteral("0")));
            QVERIFY(f.dialogs.messages().isEmpty());
        }
        // Left again, the file holds the tree as it is now.
        f.select(QStringLiteral("1"));
        f.open(f.makeCollection(QStringLiteral("Третий"), kTree));
        f.open(home);
        QCOMPARE(collectionTree()->selectedNode(), f.node(QStringLiteral("1")));
    }

    // The file keeps the collections used last, the newest first, a bounded number of them.
    void theFileStaysSmall()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TreeView.json"));
        ScriptedDialogs dialogs;
        EditableCollectionModel model;
        QVERIFY(model.load(kTree).ok());
        QWidget window;
        CollectionTree tree(model, [&dialogs](const QString &text) { dialogs.message(text); }, &window);
        tree.expandAll();
        const TreeViewMemory memory(path);
        for (int i = 0; i < TreeViewMemory::kCollections + 10; ++i)
            memory.remember(QStringLiteral("/сборники/%1").arg(i), tree, model);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("collections")).toArray();
        QCOMPARE(entries.size(), TreeViewMemory::kCollections);
        QCOMPARE(entries.first().toObject().value(QLatin1String("folder")).toString(),
                 QStringLiteral("/сборники/%1").arg(TreeViewMemory::kCollections + 9));
        // Each remembered again goes first, once.
        memory.remember(QStringLiteral("/сборники/20"), tree, model);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray again = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("collections")).toArray();
        QCOMPARE(again.size(), TreeViewMemory::kCollections);
        QCOMPARE(again.first().toObject().value(QLatin1String("folder")).toString(), QStringLiteral("/сборники/20"));
        int twenty = 0;
        for (const QJsonValue &e : again)
            twenty += e.toObject().value(QLatin1String("folder")).toString() == QStringLiteral("/сборники/20");
        QCOMPARE(twenty, 1);
        // A tree opened everywhere keeps its first branches only.
        QByteArray wide;
        for (int i = 0; i < TreeViewMemory::kBranches + 100; ++i)
            wide += "R|0|Раздел|0|\r\nP|1|Узел|1|\r\n";
        QVERIFY(model.load(wide).ok());
        tree.expandAll();
        memory.remember(QStringLiteral("/сборники/широкий"), tree, model);
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject widest =
            QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("collections")).toArray().first().toObject();
        const QJsonArray open = widest.value(QLatin1String("open")).toArray();
        QCOMPARE(open.size(), TreeViewMemory::kBranches);
        QCOMPARE(open.last().toArray(), (QJsonArray{QStringLiteral("Раздел"), TreeViewMemory::kBranches - 1}));
    }
};

PRAMO_QTEST_MAIN(TreeViewMemoryTest)
#include "tst_tree_view_memory.moc"
