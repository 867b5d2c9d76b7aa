#include "qtest_main.h"

#include "helpers/kinds_tree.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "platform/program_folder.h"
#include "views/info_window.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

namespace {

// Roles that only hold or decorate what a screen reader stops at; everything else needs a name.
bool holdsOrDecorates(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Client:
    case QAccessible::Border:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Graphic:
    case QAccessible::Separator:
    case QAccessible::MenuBar:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

QString describe(QAccessibleInterface *iface)
{
    const QObject *o = iface->object();
    const QString what = o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("item");
    return QStringLiteral("%1 role %2").arg(what).arg(int(iface->role()));
}

// What a screen reader would find unnamed among the visible controls under iface.
void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed)
{
    if (!iface || iface->state().invisible)
        return;
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name).trimmed();
    // An empty label says nothing and is passed over.
    const bool emptyLabel = role == QAccessible::StaticText && iface->text(QAccessible::Value).isEmpty();
    if (name.isEmpty() && !holdsOrDecorates(role) && !emptyLabel)
        unnamed << describe(iface);
    if (role == QAccessible::NoRole)
        unnamed << describe(iface) + QStringLiteral(" without a role");
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed);
}

QStringList unnamedControls(MainWindow *window)
{
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    for (QAction *menu : window->menuBar()->actions())
        collectUnnamed(QAccessible::queryAccessibleInterface(menu->menu()), unnamed);
    return unnamed;
}

void writeList(const QString &folder)
{
    QFile list(programFilePath(QStringLiteral("SpisS.txt")));
    if (list.open(QIODevice::WriteOnly))
        list.write("A|Виды|" + folder.toUtf8() + "\r\n");
}

void activate(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

class KeyboardAccessTest : public QObject {
    Q_OBJECT

private slots:
    // The list panel and each kind of data on screen: every control a screen reader reaches has
    // a name and a role, menus included.
    void everyVisibleControlIsNamed()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Виды"), kinds::kTree);
        writeList(folder);
        settings().yes_spis = true;
        settings().yes_group = true;
        f.restart();
        QVERIFY2(unnamedControls(mainWindow()).isEmpty(), qPrintable(unnamedControls(mainWindow()).join(", ")));
        f.open(folder);
        for (const auto &[rows, kind] : {std::pair{kinds::kPlain, DataKind::PlainText},
                                         std::pair{kinds::kRich, DataKind::FormattedText},
                                         std::pair{kinds::kPictures, DataKind::Images}}) {
            kinds::setKind(f, rows, kind);
            QVERIFY(workspace().shownViewer() && workspace().shownViewer()->isVisible());
            const QStringList unnamed = unnamedControls(mainWindow());
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        }
    }

    // Each image button is a button named and described by its hint, reached by Tab and pressed
    // through the screen reader while it is offered.
    void imageButtonsAreNamedButtons()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Виды"), kinds::kTree));
        kinds::setKind(f, kinds::kPlain, DataKind::PlainText);
        const QList<ImageButton *> buttons = mainWindow()->findChildren<ImageButton *>();
        QVERIFY(buttons.size() >= 17);
        for (ImageButton *b : buttons) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
            QVERIFY(iface);
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY(!b->toolTip().isEmpty());
            QCOMPARE(iface->text(QAccessible::Name), b->toolTip());
            QCOMPARE(iface->text(QAccessible::Description), b->toolTip());
            QCOMPARE(b->focusPolicy(), Qt::TabFocus);
            QCOMPARE(iface->childCount(), 0); // the picture is no part of what is read
            QVERIFY(iface->state().focusable);
            QCOMPARE(iface->state().disabled, !b->isEnabled());
            QCOMPARE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                     b->isEnabled());
        }
        // SET_DATA waits for a kind: it cannot be pressed.
        QVERIFY(!bars().setDataButton->isEnabled());
        QSignalSpy setData(mainWindow()->actions().action(Command::SetData), &QAction::triggered);
        QAccessible::queryAccessibleInterface(bars().setDataButton)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(setData.size(), 0);
        QSignalSpy info(mainWindow()->actions().action(Command::Info), &QAction::triggered);
        QAccessible::queryAccessibleInterface(bars().infoButton)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QCOMPARE(info.size(), 1);
        qDeleteAll(mainWindow()->findChildren<InfoWindow *>());
        // A hint given later is read too.
        bars().printButton->setToolTip(QStringLiteral("Печать текста"));
        QCOMPARE(QAccessible::queryAccessibleInterface(bars().printButton)->text(QAccessible::Name),
                 QStringLiteral("Печать текста"));
    }

    void tabGoesThroughTreeTextAndBar_data()
    {
        QTest::addColumn<bool>("list");
        QTest::newRow("tree") << false;
        QTest::newRow("tree, with the list switched on") << true;
    }

    // From the tree to the text and through the bar, back to the tree; the text takes Tab as
    // text, and Ctrl+Tab leaves it. Backwards the same way round.
    void tabGoesThroughTreeTextAndBar()
    {
        QFETCH(bool, list);
        StoreFixture f;
        settings().yes_spis = list;
        f.restart();
        f.open(f.makeCollection(QStringLiteral("Виды"), kinds::kTree));
        kinds::setKind(f, kinds::kPlain, DataKind::PlainText);
        MainWindow *w = mainWindow();
        activate(w);
        const MainWindowBars &b = bars();
        QWidget *tree = collectionTree();
        QWidget *text = workspace().shownViewer();
        QList<QWidget *> expected = {tree, text, b.searchButton};
        if (list)
            expected << b.collectionListButton;
        expected << QList<QWidget *>{b.saveDataButton, b.exportDataButton, b.separateViewButton, b.infoButton,
                                     b.fontButton, b.copyButton, b.cutButton, b.pasteButton, b.undoButton,
                                     b.printButton, b.findInTextButton, tree};
        tree->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), tree);
        QList<QWidget *> forward = {tree};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QWidget *at = QApplication::focusWidget();
            QTest::keyClick(at, Qt::Key_Tab, at == text ? Qt::ControlModifier : Qt::NoModifier);
            forward << QApplication::focusWidget();
        }
        QCOMPARE(forward, expected);

        // Tab in the text is text.
        text->setFocus(Qt::TabFocusReason);
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text);
        // Backwards: out of the text to the tree, and from the tree round to the bar's end.
        QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), tree);
        QTest::keyClick(tree, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), b.findInTextButton);
    }

    // The collection list is where Tab starts while it is shown: its boxes, then the bar.
    void tabStartsInTheList()
    {
        StoreFixture f;
        writeList(f.makeCollection(QStringLiteral("Виды"), kinds::kTree));
        settings().yes_spis = true;
        f.restart();
        MainWindow *w = mainWindow();
        activate(w);
        QWidget *first = QApplication::focusWidget();
        QVERIFY(first);

        QVERIFY2(bars().listPanel->isAncestorOf(first), first->metaObject()->className());
        // Out of the list, the next stop is on the bar.
        QWidget *at = first;
        while (bars().listPanel->isAncestorOf(at)) {
            QTest::keyClick(at, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != at);
            at = QApplication::focusWidget();
        }
        QCOMPARE(at, bars().searchButton);
    }

    // Space and Enter press the button that has the focus, as a click does; a click leaves the
    // focus where it was.
    void keysPressTheFocusedButton()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Виды"), kinds::kTree));
        kinds::setKind(f, kinds::kPlain, DataKind::PlainText);
        MainWindow *w = mainWindow();
        activate(w);
        QSignalSpy info(w->actions().action(Command::Info), &QAction::triggered);
        ImageButton *button = bars().infoButton;
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyPress(button, Qt::Key_Space);
        QCOMPARE(button->shownState(), ImageButton::State::Pressed);
        QCOMPARE(info.size(), 0);
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(info.size(), 1);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(info.size(), 2);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(info.size(), 3);
        qDeleteAll(w->findChildren<InfoWindow *>());
        activate(w);

        QWidget *text = workspace().shownViewer();
        text->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(bars().copyButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), text);
    }
};

PRAMO_QTEST_MAIN(KeyboardAccessTest)
#include "tst_keyboard_access.moc"
