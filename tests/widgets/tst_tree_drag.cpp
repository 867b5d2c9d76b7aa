#include "qtest_main.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "model/collection_model.h"
#include "model/tree_node.h"
#include "store/tree_undo.h"
#include "texts/texts.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoStack>
#include <memory>

// A node dragged in the tree goes, with its subtree, onto another node or between two rows, as
// one step to undo, and only where the move commands could put it.
namespace {

const QByteArray kTree = "R|0|Дом|0|\r\nP|1|Кухня|1|\r\nP|2|Рецепт|2|MS@\r\nP|2|Посуда|1|\r\nP|1|Сад|1|\r\n"
                         "R|0|Работа|0|\r\nP|1|Планы|1|\r\n";

enum class Where { Above, On, Below };

QPoint pointOf(const QModelIndex &index, Where where)
{
    const QRect rect = collectionTree()->visualRect(index);
    switch (where) {
    case Where::Above:
        return QPoint(rect.center().x(), rect.top() + 1);
    case Where::Below:
        return QPoint(rect.center().x(), rect.bottom() - 1);
    case Where::On:
        break;
    }
    return rect.center();
}

// The events a drag from the node to the place brings the tree's viewport; whether the tree
// took the drop. The data is the model's own, as the view's drag carries it.
bool drag(TreeNode *node, TreeNode *target, Where where, bool drop = true)
{
    CollectionTree *tree = collectionTree();
    tree->expandAll();
    CollectionModel &model = collectionModel();
    std::unique_ptr<QMimeData> data(model.mimeData({model.indexFromNode(node)}));
    if (!data)
        return false;
    const QPoint at = pointOf(model.indexFromNode(target), where);
    QWidget *viewport = tree->viewport();
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    if (!drop)
        return move.isAccepted();
    QDropEvent dropped(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    return dropped.isAccepted();
}

} // namespace

class TreeDragTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    void dropsMoveTheSubtree_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("where");
        QTest::addColumn<QByteArray>("tree"); // empty: refused, the file as it was

        QTest::newRow("onto a node, with its subtree")
            << "0/0" << "1/0" << int(Where::On)
            << QByteArray("R|0|Дом|0|\r\nP|1|Сад|1|\r\nR|0|Работа|0|\r\nP|1|Планы|1|\r\nP|2|Кухня|1|\r\n"
                          "P|3|Рецепт|2|MS@\r\nP|3|Посуда|1|\r\n");
        QTest::newRow("between rows of another branch")
            << "0/1" << "1/0" << int(Where::Above)
            << QByteArray("R|0|Дом|0|\r\nP|1|Кухня|1|\r\nP|2|Рецепт|2|MS@\r\nP|2|Посуда|1|\r\nR|0|Работа|0|\r\n"
                          "P|1|Сад|1|\r\nP|1|Планы|1|\r\n");
        QTest::newRow("below a row, a level up")
            << "0/0/1" << "0/1" << int(Where::Below)
            << QByteArray("R|0|Дом|0|\r\nP|1|Кухня|1|\r\nP|2|Рецепт|2|MS@\r\nP|1|Сад|1|\r\nP|1|Посуда|1|\r\n"
                          "R|0|Работа|0|\r\nP|1|Планы|1|\r\n");
        QTest::newRow("a section above another")
            << "1" << "0" << int(Where::Above)
            << QByteArray("R|0|Работа|0|\r\nP|1|Планы|1|\r\nR|0|Дом|0|\r\nP|1|Кухня|1|\r\nP|2|Рецепт|2|MS@\r\n"
                          "P|2|Посуда|1|\r\nP|1|Сад|1|\r\n");
        QTest::newRow("into its own subtree") << "0/0" << "0/0/1" << int(Where::On) << QByteArray();
        // A node with data takes no children: the middle of its row is below it.
        QTest::newRow("onto a node with data, beside it")
            << "0/1" << "0/0/0" << int(Where::On)
            << QByteArray("R|0|Дом|0|\r\nP|1|Кухня|1|\r\nP|2|Рецепт|2|MS@\r\nP|2|Сад|1|\r\nP|2|Посуда|1|\r\n"
                          "R|0|Работа|0|\r\nP|1|Планы|1|\r\n");
        QTest::newRow("a section into a node") << "1" << "0/1" << int(Where::On) << QByteArray();
        QTest::newRow("a subsection among the sections") << "0/1" << "1" << int(Where::Above) << QByteArray();
    }

    void dropsMoveTheSubtree()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(int, where);
        QFETCH(QByteArray, tree);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Сборник"), kTree);
        f.open(folder);
        f.select(dragged);
        TreeNode *node = f.node(dragged);
        const int steps = mainWindow()->treeUndo().stack().count();

        // The drop place is offered exactly where the drop is taken.
        const bool offered = drag(node, f.node(target), Where(where), false);
        QCOMPARE(offered, !tree.isEmpty());
        QCOMPARE(drag(node, f.node(target), Where(where)), !tree.isEmpty());
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        QCOMPARE(f.treeFile(folder), tree.isEmpty() ? kTree : tree);
        if (tree.isEmpty())
            return;

        // One step back puts the whole subtree where it was, and the moved node stays highlighted.
        QCOMPARE(mainWindow()->treeUndo().stack().count(), steps + 1);
        QCOMPARE(workspace().selectedNode(), node);
        mainWindow()->treeUndo().undo();
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        QCOMPARE(f.treeFile(folder), kTree);
        mainWindow()->treeUndo().redo();
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        QCOMPARE(f.treeFile(folder), tree);
    }

    // The cut node may be dragged as it may be moved up or down: the cut stays pending and is
    // never written into the file.
    void theCutNodeMovesAndStaysCut()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Сборник"), kTree);
        f.open(folder);
        f.select(QStringLiteral("0/1"));
        editTree(TreeCommand::Cut);
        TreeNode *cut = f.node(QStringLiteral("0/1"));
        QCOMPARE(collectionModel().cutNode(), cut);
        QVERIFY(drag(cut, f.node(QStringLiteral("1/0")), Where::On));
        QCOMPARE(collectionModel().cutNode(), cut);
        QVERIFY(collectionTree()->menuItem(TreeCommand::Paste)->isEnabled());
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        QVERIFY(f.treeFile(folder).contains("P|2|Сад|1|\r\n"));
        QVERIFY(!f.treeFile(folder).contains("|Вырезанно"));
    }

    // A tree file not read whole offers no drag and takes no drop.
    void aReadOnlyTreeRefuses()
    {
        StoreFixture f;
        QByteArray damaged = kTree;
        damaged += "X|broken\r\n";
        const QString folder = f.makeCollection(QStringLiteral("Сборник"), damaged);
        f.open(folder);
        QVERIFY(collectionModel().isReadOnly());
        QVERIFY(!collectionTree()->dragEnabled());
        QVERIFY(!collectionTree()->acceptDrops());
        QVERIFY(!drag(f.node(QStringLiteral("0/1")), f.node(QStringLiteral("1/0")), Where::On));
        QCOMPARE(f.node(QStringLiteral("0/1"))->caption(), QStringLiteral("Сад"));
    }
};

PRAMO_QTEST_MAIN(TreeDragTest)
#include "tst_tree_drag.moc"
