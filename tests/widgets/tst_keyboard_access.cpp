#include "qtest_main.h"

#include "helpers/kinds_tree.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "platform/printer_service.h"
#include "platform/program_folder.h"
#include "print/print_window.h"
#include "search_window/search_window.h"
#include "settings_window/settings_window.h"
#include "store/image_pane.h"
#include "store/picture_control.h"
#include "views/info_window.h"
#include "views/separate_view_window.h"
#include "zoom/zoom_window.h"
#include "zoom/zoom_window_host.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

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
    for (QAction *menu : window->menuBar()->actions()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu->menu());
        // A menu is a window of its own, and still read as a menu.
        if (iface->role() != QAccessible::PopupMenu)
            unnamed << describe(iface) + QStringLiteral(" is not read as a menu");
        collectUnnamed(iface, unnamed);
    }
    return unnamed;
}

void writeList(const QString &folder)
{
    QFile list(programFilePath(QStringLiteral("SpisS.txt")));
    if (list.open(QIODevice::WriteOnly))
        list.write("A|Виды|" + folder.toUtf8() + "\r\n");
}

// The windows other than the main one, each as the user opens it.
enum class Shown {
    SearchInFolder, SearchInList, SearchInGroups, Print, SettingsGeneral, SettingsLook, Info, SeparatePlain,
    SeparateRich, SeparatePicture, Zoom,
};

// Two printers with their papers, so that every box of the print window has something in it.
class TwoPrinters : public PrinterService {
public:
    bool available() override { return true; }
    QStringList printerNames() override { return {QStringLiteral("P"), QStringLiteral("Q")}; }
    QString defaultPrinter() override { return QStringLiteral("Q"); }
    std::vector<PaperSize> paperSizes(const QString &) override
    {
        return {PaperSize{QStringLiteral("iso_a4_210x297mm"), QStringLiteral("A4"), QSizeF(210, 297)}};
    }
    QString defaultPaper(const QString &) override { return QStringLiteral("iso_a4_210x297mm"); }
    PrinterStatus printerStatus(const QString &) override { return {}; }
    bool checkJob(const PrintJobSettings &, const QString &) override { return false; }
    bool beginJob(const PrintJobSettings &, const QString &, const QString &) override { return false; }
    bool writeBlock(const QByteArray &) override { return false; }
    bool endJob() override { return false; }
    QString errorText() const override { return {}; }
    int errorNumber() const override { return 0; }
};

// What a screen reader finds unnamed in window, and the window itself when it is not read as one.
QStringList unnamedIn(QWidget *window)
{
    QStringList unnamed;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    if (iface->role() != QAccessible::Window && iface->role() != QAccessible::Dialog)
        unnamed << describe(iface) + QStringLiteral(" is not read as a window");
    if (iface->text(QAccessible::Name).isEmpty())
        unnamed << describe(iface) + QStringLiteral(" without a title");
    collectUnnamed(iface, unnamed);
    return unnamed;
}

// A group folder holding one collection whose plain text has the word, for a search with rows.
QString groupWithHit(const QString &root)
{
    const QString folder = QDir(root).filePath(QStringLiteral("group/Дом"));
    QDir().mkpath(folder + QStringLiteral("/Res"));
    QFile tree(folder + QStringLiteral("/SpisTree.txt"));
    if (tree.open(QIODevice::WriteOnly))
        tree.write("R|0|Слово|0|\r\n");
    QFile data(folder + QStringLiteral("/Res/MS1"));
    if (data.open(QIODevice::WriteOnly))
        data.write("@&|Arial|10|0|clBlack\r\nслово\r\n");
    return QDir(root).filePath(QStringLiteral("group"));
}

// The search window over a group folder, with the rows of a search, the first of them chosen.
SearchWindow *searchWithRows(StoreFixture &f)
{
    mainWindow()->actions().action(Command::Search)->trigger();
    SearchWindow *search = mainWindow()->commandHandler().searchWindow();
    f.dialogs.answer(groupWithHit(f.root()));
    search->folderButton()->click();
    search->searchField()->setText(QStringLiteral("слово"));
    search->titleCheck()->setChecked(true);
    QSignalSpy finished(search, &SearchWindow::searchFinished);
    search->startButton()->click();
    if (!finished.wait() || search->results().rowCount() != 2)
        return nullptr;
    search->resultView()->selectRow(0);
    return search;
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

    void everyOtherWindowIsNamed_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("search, in a group folder") << Shown::SearchInFolder;
        QTest::newRow("search, in the list") << Shown::SearchInList;
        QTest::newRow("search, by groups") << Shown::SearchInGroups;
        QTest::newRow("print") << Shown::Print;
        QTest::newRow("settings, first page") << Shown::SettingsGeneral;
        QTest::newRow("settings, second page") << Shown::SettingsLook;
        QTest::newRow("information") << Shown::Info;
        QTest::newRow("separate view, plain text") << Shown::SeparatePlain;
        QTest::newRow("separate view, formatted text") << Shown::SeparateRich;
        QTest::newRow("separate view, picture") << Shown::SeparatePicture;
        QTest::newRow("size and text") << Shown::Zoom;
    }

    // Each window is read as a window with its title, and every control on it has a name and a
    // role: the search window with rows of results, the settings window on either page.
    void everyOtherWindowIsNamed()
    {
        QFETCH(Shown, shown);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Виды"), kinds::kTree);
        writeList(folder);
        settings().yes_spis = shown == Shown::SearchInList || shown == Shown::SearchInGroups;
        settings().yes_group = shown == Shown::SearchInGroups;
        f.restart();
        f.open(folder);
        MainWindow *w = mainWindow();
        TwoPrinters printers;
        std::unique_ptr<PrintWindow> print;
        QWidget *window = nullptr;
        switch (shown) {
        case Shown::SearchInFolder:
            window = searchWithRows(f);
            break;
        case Shown::SearchInList:
        case Shown::SearchInGroups:
            w->actions().action(Command::Search)->trigger();
            window = w->commandHandler().searchWindow();
            break;
        case Shown::Print:
            kinds::setKind(f, kinds::kPlain, DataKind::PlainText);
            print = std::make_unique<PrintWindow>(workspace(), f.dialogs, printers, w);
            QCOMPARE(print->printerChoice()->count(), 2);
            window = print.get();
            break;
        case Shown::SettingsGeneral:
        case Shown::SettingsLook:
            w->actions().action(Command::Settings)->trigger();
            window = w->settingsWindow();
            window->show();
            w->settingsWindow()->controls().tabs->setCurrentIndex(shown == Shown::SettingsLook ? 1 : 0);
            break;
        case Shown::Info:
            w->actions().action(Command::Info)->trigger();
            window = w->findChild<InfoWindow *>();
            break;
        case Shown::SeparatePlain:
        case Shown::SeparateRich:
        case Shown::SeparatePicture:
            if (shown == Shown::SeparatePicture) {
                kinds::setKind(f, kinds::kPictures, DataKind::Images);
                QImage picture(40, 30, QImage::Format_RGB32);
                picture.fill(Qt::darkCyan);
                QVERIFY(workspace().imagePane()->addPicture(picture));
                workspace().imagePane()->selectPicture(workspace().imagePane()->pictureControl(0));
            } else {
                kinds::setKind(f, shown == Shown::SeparatePlain ? kinds::kPlain : kinds::kRich,
                               shown == Shown::SeparatePlain ? DataKind::PlainText : DataKind::FormattedText);
            }
            w->actions().action(Command::SeparateView)->trigger();
            window = w->findChild<SeparateViewWindow *>();
            QVERIFY(window && qobject_cast<SeparateViewWindow *>(window)->view());
            break;
        case Shown::Zoom: {
            kinds::setKind(f, kinds::kPictures, DataKind::Images);
            ImagePane *pane = workspace().imagePane();
            QVERIFY(pane->addPicture(QImage(40, 30, QImage::Format_RGB32)));
            pane->selectPicture(pane->pictureControl(0));
            pane->popupMenu()->actions().at(int(ImagePane::MenuItem::SizeText))->trigger();
            window = w->zoom().window();
            break;
        }
        }
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList unnamed = unnamedIn(window);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void tabGoesThroughEachWindow_data()
    {
        QTest::addColumn<Shown>("shown");
        QTest::newRow("search, in a group folder") << Shown::SearchInFolder;
        QTest::newRow("search, by groups") << Shown::SearchInGroups;
        QTest::newRow("print") << Shown::Print;
        QTest::newRow("settings, first page") << Shown::SettingsGeneral;
        QTest::newRow("settings, second page") << Shown::SettingsLook;
        QTest::newRow("size and text") << Shown::Zoom;
    }

    // Tab goes through a window's controls from top to bottom, the save button of a settings
    // page after the page's controls, and round to the first again.
    void tabGoesThroughEachWindow()
    {
        QFETCH(Shown, shown);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Виды"), kinds::kTree);
        writeList(folder);
        settings().yes_spis = shown == Shown::SearchInGroups;
        settings().yes_group = shown == Shown::SearchInGroups;
        f.restart();
        f.open(folder);
        MainWindow *w = mainWindow();
        TwoPrinters printers;
        std::unique_ptr<PrintWindow> print;
        QWidget *window = nullptr;
        QList<QWidget *> expected;
        switch (shown) {
        case Shown::SearchInFolder:
        case Shown::SearchInGroups: {
            w->actions().action(Command::Search)->trigger();
            SearchWindow *s = shown == Shown::SearchInFolder ? searchWithRows(f) : w->commandHandler().searchWindow();
            window = s;
            if (shown == Shown::SearchInFolder)
                expected << s->folderButton();
            else
                expected << s->findChild<QComboBox *>(QStringLiteral("group_choice"));
            expected << s->findChild<QComboBox *>(QStringLiteral("collection_choice")) << s->dataCheck()
                     << s->titleCheck() << s->searchField() << s->startButton() << s->breakButton()
                     << s->clearButton() << s->matchCaseCheck() << s->resultView();
            break;
        }
        case Shown::Print:
            kinds::setKind(f, kinds::kPlain, DataKind::PlainText);
            print = std::make_unique<PrintWindow>(workspace(), f.dialogs, printers, w);
            window = print.get();
            expected << print->printerChoice() << print->paperChoice() << print->copiesField()
                     << print->portraitChoice() << print->startButton() << print->previewButton();
            break;
        case Shown::SettingsGeneral:
        case Shown::SettingsLook: {
            w->actions().action(Command::Settings)->trigger();
            window = w->settingsWindow();
            const SettingsWindow::Controls &c = w->settingsWindow()->controls();
            c.tabs->setCurrentIndex(shown == Shown::SettingsLook ? 1 : 0);
            expected << c.tabs->findChild<QTabBar *>();
            if (shown == Shown::SettingsGeneral)
                expected << c.saveWin << c.keepList << c.grouping << c.spellCheck << c.dataFolder << c.pdfProgram
                         << c.choosePdf << c.descriptionFile << c.language << c.saveGeneral;
            else
                expected << c.fontTarget << c.chooseFont << c.resetFont << c.scaling << c.saveLook;
            break;
        }
        case Shown::Zoom: {
            kinds::setKind(f, kinds::kPictures, DataKind::Images);
            ImagePane *pane = workspace().imagePane();
            QVERIFY(pane->addPicture(QImage(40, 30, QImage::Format_RGB32)));
            pane->selectPicture(pane->pictureControl(0));
            pane->popupMenu()->actions().at(int(ImagePane::MenuItem::SizeText))->trigger();
            ZoomWindow *z = w->zoom().window();
            window = z;
            expected << z->restoreButton() << z->keepProportionsChoice() << z->textField() << z->setTextButton()
                     << z->cancelTextButton();
            break;
        }
        default:
            QFAIL("no such window here");
        }
        QVERIFY(window);
        window->show();
        // A window owned by the active main window counts as active without taking the keys.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // What is disabled (START before a group is chosen, grouping without the list) is passed over.
        expected.removeIf([](const QWidget *control) { return !control->isEnabled(); });
        expected << expected.first();
        expected.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget *> reached = {QApplication::focusWidget()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *at = QApplication::focusWidget();
            // A box's own field stands for its box.
            if (at && qobject_cast<QComboBox *>(at->parentWidget()))
                at = at->parentWidget();
            reached << at;
        }
        QCOMPARE(reached, expected);
    }

    // A control is named by the label beside it, without the dash that leads over to it, and
    // the label says whom it names; a control without a label is named by its prompt.
    void labelsNameTheirControls()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Виды"), kinds::kTree));
        MainWindow *w = mainWindow();
        w->actions().action(Command::Search)->trigger();
        SearchWindow *search = w->commandHandler().searchWindow();
        w->actions().action(Command::Settings)->trigger();
        const SettingsWindow::Controls &c = w->settingsWindow()->controls();
        const auto name = [](QWidget *control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        };
        const auto labelOf = [](QWidget *control) {
            for (QLabel *label : control->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (label->buddy() == control)
                    return label->text();
            return QString();
        };
        const std::pair<QWidget *, QString> named[] = {
            {search->searchField(), QStringLiteral("Строка поиска")},
            {search->dataCheck(), QStringLiteral("Искать в данных")},
            {c.scale, QStringLiteral("Масштаб формы(в процентах)")},
            {c.dataFolder, QStringLiteral("Путь к базе данных")},
        };
        for (const auto &[control, expected] : named) {
            QCOMPARE(name(control), expected);
            QVERIFY(labelOf(control).startsWith(expected));
        }
        QCOMPARE(name(search->folderButton()), QStringLiteral("Выбрать папку группы"));
        QVERIFY(search->folderButton()->toolTip().isEmpty());
        auto *collections = search->findChild<QComboBox *>(QStringLiteral("collection_choice"));
        QCOMPARE(name(collections->lineEdit()), QStringLiteral("Имя сборника"));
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

    // The pictures are chosen from the keyboard as the rows of a list: the arrows move the
    // selection one picture at a time and stop at the ends, Home and End go to the ends, and the
    // chosen picture is scrolled into view. While the size window works on one, the keys leave
    // the selection alone; without pictures they scroll as before.
    void picturesAreChosenWithKeys()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Виды"), kinds::kTree));
        kinds::setKind(f, kinds::kPictures, DataKind::Images);
        ImagePane *pane = workspace().imagePane();
        activate(mainWindow());
        pane->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pane);
        QTest::keyClick(pane, Qt::Key_Down);
        QCOMPARE(pane->selectedIndex(), -1);
        for (int i = 0; i < 3; ++i) {
            QImage picture(60, 400, QImage::Format_RGB32);
            picture.fill(QColor(40 * i, 90, 200));
            QVERIFY(pane->addPicture(picture));
        }
        QSignalSpy changed(pane, &ImagePane::selectionChanged);
        const std::pair<Qt::Key, int> steps[] = {
            {Qt::Key_Up, 0},   {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2},
            {Qt::Key_Up, 1},   {Qt::Key_Home, 0}, {Qt::Key_Up, 0},   {Qt::Key_End, 2},
        };
        for (const auto &[key, index] : steps) {
            QTest::keyClick(pane, key);
            QCOMPARE(pane->selectedIndex(), index);
            for (int i = 0; i < pane->count(); ++i)
                QCOMPARE(pane->pictureControl(i)->isSelected(), i == index);
            const QRect shown = pane->pictureControl(index)->geometry().translated(pane->widget()->pos());
            QVERIFY(pane->viewport()->rect().intersects(shown));
        }
        QCOMPARE(changed.size(), 6);
        QVERIFY(pane->verticalScrollBar()->value() > 0);

        pane->setSelectionLock([] { return true; });
        QTest::keyClick(pane, Qt::Key_Home);
        QCOMPARE(pane->selectedIndex(), 2);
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
