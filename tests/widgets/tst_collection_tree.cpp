#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "app/main_window_bars.h"
#include "controls/button_bar.h"
#include "controls/image_button.h"
#include "model/editable_collection_model.h"
#include "model/tree_node.h"
#include "platform/qt/qt_dialogs.h"
#include "store/collection_tree.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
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

// The caption editor open in the tree, if any (closed ones linger hidden until they go).
QLineEdit *openEditor(CollectionTree *tree)
{
    for (QLineEdit *line : tree->viewport()->findChildren<QLineEdit *>()) {
        if (line->isVisible())
            return line;
    }
    return nullptr;
}

// Types text as keys with their text: QTest::keyClicks takes Latin letters only.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The tree of a collection with one section and count subsections under its first child.
QByteArray treeWithBranch(int count)
{
    QByteArray tree = "R|0|Раздел|0|\r\nP|1|Ветка|1|\r\n";
    for (int i = 0; i < count; ++i)
        tree += "P|2|Лист " + QByteArray::number(i) + "|1|\r\n";
    return tree + "P|1|Пустой|1|\r\n";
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
        auto *tree = new CollectionTree(model, [&dialogs](const QString &text) { dialogs.message(text); }, &window);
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

    // A new node is highlighted at once with its caption open, all of it selected: typing replaces
    // the placeholder and Return keeps it; Escape keeps the placeholder. The name and the node are
    // two steps back.
    void newNodeIsNamedAtOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("parentRows");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("section") << int(Qt::Key_Insert) << int(Qt::NoModifier) << QStringLiteral("0/1")
                                 << QStringLiteral("Раздел корневой") << QByteArray("R|0|Кухня|0|\r\n");
        QTest::newRow("subsection") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << QStringLiteral("0/1")
                                    << QStringLiteral("Подраздел") << QByteArray("P|2|Кухня|1|\r\n");
    }
    void newNodeIsNamedAtOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, parentRows);
        QFETCH(QString, placeholder);
        QFETCH(QByteArray, line);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        f.select(parentRows);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QLineEdit *editor = openEditor(tree);
        QVERIFY(editor);
        QCOMPARE(editor->text(), placeholder);
        QCOMPARE(editor->selectedText(), placeholder);
        TreeNode *added = tree->selectedNode();
        QVERIFY(added && added != f.node(parentRows));
        QCOMPARE(added->caption(), placeholder);
        typeText(editor, QStringLiteral("Кухня"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(added->caption(), QStringLiteral("Кухня"));
        QVERIFY(!openEditor(tree));
        QCOMPARE(tree->selectedNode(), added);
        f.select(QStringLiteral("0"));
        QVERIFY(f.treeFile(folder).contains(line));

        // One step takes the name back, the next the node.
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(added->caption(), placeholder);
        const qsizetype withNode = collectionModel().nodeCount();
        QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(collectionModel().nodeCount(), withNode - 1);
        f.select(QStringLiteral("0"));
        QCOMPARE(f.treeFile(folder), kTree);

        // Escape leaves the placeholder, which the file has once the node is left.
        f.select(parentRows);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(openEditor(tree));
        QTest::keyClick(openEditor(tree), Qt::Key_Escape);
        QVERIFY(!openEditor(tree));
        f.select(QStringLiteral("0"));
        QVERIFY(f.treeFile(folder).contains(placeholder.toUtf8()));
    }

    // The popup menu's items name the new node the same way.
    void newNodeFromThePopupMenuIsNamedAtOnce()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        CollectionTree *tree = collectionTree();
        f.select(QStringLiteral("0"));
        tree->setFocus();
        auto *menu = qobject_cast<QMenu *>(tree->menuItem(TreeCommand::NewSubsection)->parent());
        QVERIFY(menu);
        emit tree->customContextMenuRequested(tree->visualRect(tree->currentIndex()).center());
        QTRY_VERIFY(menu->isVisible());
        menu->setActiveAction(tree->menuItem(TreeCommand::NewSubsection));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_VERIFY(openEditor(tree));
        typeText(openEditor(tree), QStringLiteral("Сад"));
        QTest::keyClick(openEditor(tree), Qt::Key_Return);
        QTRY_COMPARE(f.node(QStringLiteral("0/2"))->caption(), QStringLiteral("Сад"));
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        QVERIFY(f.treeFile(folder).contains("P|1|Сад|1|\r\n"));
    }

    // A click on the row already highlighted only highlights it: no rename opens after a pause.
    void clickOnTheHighlightedRowStartsNoRename()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        f.select(QStringLiteral("0/0"));
        const QPoint onCaption = tree->visualRect(tree->currentIndex()).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onCaption);
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QVERIFY(!openEditor(tree));
        // F2 still renames.
        QTest::keyClick(tree, Qt::Key_F2);
        QVERIFY(openEditor(tree));
    }

    // Delete asks about what goes: the subsections below, counted, in the right Russian form, or
    // the node's data; a node with neither goes at once. What goes leaves the tree file too.
    void deleteSaysWhatGoes_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("question"); // none: no question
        const auto branch = [](int n) { return treeWithBranch(n); };
        QTest::newRow("1") << branch(1) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 1 подраздел?");
        QTest::newRow("2") << branch(2) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 2 подраздела?");
        QTest::newRow("4") << branch(4) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 4 подраздела?");
        QTest::newRow("5") << branch(5) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 5 подразделов?");
        QTest::newRow("10") << branch(10) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 10 подразделов?");
        QTest::newRow("11") << branch(11) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 11 подразделов?");
        QTest::newRow("12") << branch(12) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 12 подразделов?");
        QTest::newRow("21") << branch(21) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 21 подраздел?");
        QTest::newRow("22") << branch(22) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 22 подраздела?");
        QTest::newRow("111") << branch(111) << QStringLiteral("0/0") << QStringLiteral("Удалить узел и 111 подразделов?");
        // The whole subtree counts, not only the children.
        QTest::newRow("section") << branch(3) + "R|0|Другой|0|\r\n" << QStringLiteral("0")
                                 << QStringLiteral("Удалить узел и 5 подразделов?");
        QTest::newRow("saved data") << QByteArray("R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\n") << QStringLiteral("0/0")
                                    << QStringLiteral("Узел имеет данные. Всё равно удалить?");
        QTest::newRow("empty leaf") << branch(1) << QStringLiteral("0/1") << QString();
        QTest::newRow("empty section") << QByteArray("R|0|Раздел|0|\r\nR|0|Другой|0|\r\n") << QStringLiteral("1")
                                       << QString();
    }
    void deleteSaysWhatGoes()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QString, rows);
        QFETCH(QString, question);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), tree);
        QFile data(folder + QStringLiteral("/Res/MSab12"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("@&|Arial|10|0|clBlack\r\nтекст\r\n");
        data.close();
        f.open(folder);
        f.select(rows);
        const qsizetype before = collectionModel().nodeCount();
        const QByteArray caption = f.node(rows)->caption().toUtf8();
        collectionTree()->setFocus();

        // No keeps everything, on screen and on disk.
        f.dialogs.clear();
        f.dialogs.answer(false);
        QTest::keyClick(collectionTree(), Qt::Key_Delete);
        if (question.isEmpty()) {
            QVERIFY(f.dialogs.asked().empty());
        } else {
            QCOMPARE(f.dialogs.asked().size(), size_t(1));
            QCOMPARE(f.dialogs.asked().front().text, question);
            QCOMPARE(collectionModel().nodeCount(), before);
            f.dialogs.answer(true);
            QTest::keyClick(collectionTree(), Qt::Key_Delete);
        }
        QVERIFY(collectionModel().nodeCount() < before);
        mainWindow()->collectionCommands().saveCollectionCommand(false);
        QVERIFY(!f.treeFile(folder).contains("|" + caption + "|"));
    }

    // Data typed into a node never saved is data too: its delete asks.
    void deleteOfTypedUnsavedTextAsks()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Новый|1|\r\n"));
        f.select(QStringLiteral("0/0"));
        bars().dataKindBox->setCurrentIndex(int(DataKind::PlainText));
        QTest::mouseClick(bars().setDataButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(workspace().plainViewer());
        typeText(workspace().plainViewer(), QStringLiteral("строка"));
        f.dialogs.clear();
        editTree(TreeCommand::Delete);
        QCOMPARE(f.dialogs.asked().size(), size_t(1));
        QCOMPARE(f.dialogs.asked().front().text, QStringLiteral("Узел имеет данные. Всё равно удалить?"));
        QCOMPARE(collectionModel().nodeCount(), 2);
    }

    // The empty right pane says how a node gets text or pictures, or where they go instead; a
    // node whose data is on screen shows no such line.
    void emptyPaneSaysHowToGiveData()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Ветка|1|\r\nP|2|Лист|1|\r\n"));
        CollectionTree *tree = collectionTree();
        tree->expandAll();
        auto *hint = bars().rightPane->findChild<QLabel *>(QStringLiteral("empty_pane_hint"));
        QVERIFY(hint);
        QVERIFY(!hint->isVisible());
        const auto click = [&](const QString &rows) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, besideCaption(tree, f.node(rows)));
        };
        click(QStringLiteral("0/0/0"));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("У узла нет данных. Чтобы дать ему текст или рисунки, выберите вид данных "
                                              "в списке \"Тип данных\" и нажмите \"Установить данные узла\"."));
        click(QStringLiteral("0"));
        QVERIFY(hint->isVisible());
        QVERIFY(hint->text().startsWith(QStringLiteral("Раздел не хранит текст и рисунки")));
        QVERIFY(hint->text().contains(QStringLiteral("\"Новый подраздел\"")));
        click(QStringLiteral("0/0"));
        QVERIFY(hint->text().startsWith(QStringLiteral("Текст и рисунки хранит узел без подразделов")));

        click(QStringLiteral("0/0/0"));
        bars().dataKindBox->setCurrentIndex(int(DataKind::PlainText));
        QTest::mouseClick(bars().setDataButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(workspace().plainViewer() && workspace().plainViewer()->isVisible());
        QVERIFY(!hint->isVisible());
        click(QStringLiteral("0"));
        QVERIFY(hint->isVisible());

        // Back at the list, nothing is said.
        mainWindow()->collectionCommands().returnToCollectionList();
        QVERIFY(!hint->isVisible());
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
