#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "model/editable_collection_model.h"
#include "model/tree_node.h"
#include "platform/qt/qt_dialogs.h"
#include "store/collection_tree.h"

#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\nP|1|Второй|1|\r\n";

// A point of the row far to the right of its caption.
QPoint besideCaption(CollectionTree *tree, const TreeNode *node)
{
    const QRect row = tree->visualRect(collectionModel().indexFromNode(node));
    return QPoint(tree->viewport()->width() - 4, row.center().y());
}

bool highlighted(CollectionTree *tree, const TreeNode *node)
{
    return tree->selectionModel()->isSelected(collectionModel().indexFromNode(node));
}

} // namespace

class CollectionTreeTest : public QObject {
    Q_OBJECT
private slots:
    // A click anywhere on a row makes that row the highlighted one, and the tree commands act on it.
    void clickBesideACaptionSelectsItsRow()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        f.select(QStringLiteral("0/0"));
        TreeNode *first = f.node(QStringLiteral("0/0"));
        TreeNode *second = f.node(QStringLiteral("0/1"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, besideCaption(tree, second));
        QCOMPARE(tree->selectedNode(), second);
        QVERIFY(highlighted(tree, second));
        QVERIFY(!highlighted(tree, first));

        editTree(TreeCommand::NewSubsection);
        QCOMPARE(second->childCount(), 1);
        QCOMPARE(first->childCount(), 0);
    }

    // A click below the last row picks no row: the current one stays the one marked.
    void clickBelowTheRowsKeepsTheHighlight()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        f.select(QStringLiteral("0/1"));
        TreeNode *node = f.node(QStringLiteral("0/1"));
        const QPoint below(4, tree->viewport()->height() - 4);
        QVERIFY(!tree->indexAt(below).isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(highlighted(tree, node));
        QCOMPARE(tree->selectedNode(), node);

        // Whatever takes the highlight away, the tree commands follow it, not the current index.
        tree->selectionModel()->clearSelection();
        editTree(TreeCommand::NewSubsection);
        QCOMPARE(node->childCount(), 0);
        QTest::keyClick(tree, Qt::Key_F2);
        QVERIFY(!tree->findChild<QLineEdit *>());
    }

    // F2 renames the highlighted node, the one a click beside its caption picked.
    void renameActsOnTheRowClicked()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        f.select(QStringLiteral("0/0"));
        TreeNode *second = f.node(QStringLiteral("0/1"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, besideCaption(tree, second));
        QTest::keyClick(tree, Qt::Key_F2);
        auto *editor = tree->findChild<QLineEdit *>();
        QVERIFY(editor && editor->isVisible());
        editor->setText(QStringLiteral("Новое"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QTRY_COMPARE(second->caption(), QStringLiteral("Новое"));
        QCOMPARE(f.node(QStringLiteral("0/0"))->caption(), QStringLiteral("Первый"));
    }

    // A caption the tree file can't hold is refused and said once, however the rename ends: by
    // Enter, by a click on another row or by the focus going elsewhere, alone or right after an
    // Enter not yet handled. The real box
    // runs an event loop of its own; run from inside the commit, it let the view delete the
    // editor there, and the view and the focus went on using the deleted editor.
    void refusedCaptionIsSaidOnce_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("then");
        QTest::newRow("enter") << true << QString();
        QTest::newRow("click on another row") << false << QStringLiteral("row");
        QTest::newRow("focus elsewhere") << false << QStringLiteral("focus");
        QTest::newRow("enter and at once a click on another row") << true << QStringLiteral("row");
        QTest::newRow("enter and at once the focus elsewhere") << true << QStringLiteral("focus");
    }

    void refusedCaptionIsSaidOnce()
    {
        QFETCH(bool, enter);
        QFETCH(QString, then);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SpisTree.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kTree);
        file.close();
        EditableCollectionModel model;
        model.loadFile(path);
        QtDialogs dialogs;
        QWidget window;
        window.resize(300, 300);
        auto *tree = new CollectionTree(model, dialogs, &window);
        tree->setGeometry(0, 0, 300, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        tree->expandAll();

        QStringList said;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&said] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said << box->text();
                box->accept();
            }
        });
        answer.start(10);

        TreeNode *node = model.section(0);
        tree->selectNode(node);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F2);
        QPointer<QLineEdit> editor = tree->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->hasFocus());
        editor->setText(QStringLiteral("a|b"));
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
        if (then == QLatin1String("row"))
            tree->setCurrentIndex(model.indexFromNode(node->child(0)));
        else if (then == QLatin1String("focus"))
            tree->setFocus();
        QTRY_VERIFY(!editor);
        // The focus moves on, as the next clicks move it.
        tree->clearFocus();
        tree->setFocus();
        QTest::qWait(50);
        QCOMPARE(said, QStringList{QStringLiteral("Название узла не может содержать знак \"|\".")});
        QCOMPARE(node->caption(), QStringLiteral("Раздел"));
    }

    // The scroll bars come when the tree outgrows the view, not before.
    void scrollBarsOnlyWhenNeeded()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Пусто"), QByteArray()));
        CollectionTree *tree = collectionTree();
        QVERIFY(tree->isVisible());
        QVERIFY(!tree->verticalScrollBar()->isVisible());
        QVERIFY(!tree->horizontalScrollBar()->isVisible());

        QByteArray many = "R|0|Раздел|0|\r\n";
        for (int i = 0; i < 200; ++i)
            many += "P|1|" + QByteArray::number(i) + "|1|\r\n";
        many += "P|1|" + QByteArray(400, 'w') + "|1|\r\n";
        f.open(f.makeCollection(QStringLiteral("Много"), many));
        tree->expandAll();
        QTRY_VERIFY(tree->verticalScrollBar()->isVisible());
        QTRY_VERIFY(tree->horizontalScrollBar()->isVisible());
    }

    // The column follows the captions as they are now, in the font the tree has now.
    void columnFollowsCaptionsAndFont()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        const QAbstractItemView *view = tree; // where the width a column asks for is public
        const int before = view->sizeHintForColumn(0);
        QVERIFY(collectionModel().setData(collectionModel().indexFromNode(f.node(QStringLiteral("0/1"))),
                                          QStringLiteral("Второй, и длиннее всех прочих")));
        const int renamed = view->sizeHintForColumn(0);
        QVERIFY2(renamed > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(renamed)));
        QFont bigger = tree->font();
        bigger.setPointSize(bigger.pointSize() * 2);
        tree->setFont(bigger);
        const int larger = view->sizeHintForColumn(0);
        QVERIFY2(larger > renamed, qPrintable(QStringLiteral("%1 -> %2").arg(renamed).arg(larger)));
    }
};

PRAMO_QTEST_MAIN(CollectionTreeTest)
#include "tst_collection_tree.moc"
