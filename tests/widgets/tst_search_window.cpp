/*
 * Drives a live search window with mouse clicks and key presses over small collection folders
 * written to a temporary home, then checks its rows, choices, messages and geometry. A test
 * usually writes its folders, calls start() to choose the layout and restart the fixture, opens
 * the window through the search button, and runs a search to its end before reading the result
 * table. The order matters: settings and the list file have to be in place before the restart, and
 * a dialog's answer has to be queued before the click that asks for it. The tests share global
 * state such as settings(), the main window and the open document, so init() builds a new home and
 * fixture for each test and cleanup() takes them down.
 */
#include "qtest_main.h"

#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "model/collection_list_model.h"
#include "model/tree_node.h"
#include "platform/program_folder.h"
#include "search/search_worker.h"
#include "controls/beside_owner.h"
#include "search_window/search_window.h"
#include "search_window/text_search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {
using Layout = SearchWindow::Layout;

// Texts compared letter for letter with what the dialogs recorded, so a change of wording in the
// program has to be made here too.
const QString kErrorFile = QStringLiteral("error file");
const QString kWhatToSearch = QStringLiteral("Эээ... что искать то?");
const QString kNotGroup = QStringLiteral("Каталог не является групповым");
// First line of the MS data files. It holds the text's look, not its content: a search must not
// hit it, and it is no line of the text a viewer shows.
const QByteArray kFormatLine = "@&|Arial|10|0|clBlack\r\n";

// A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling test
// runs on without the file. Existing content is replaced, and empty bytes leave an empty file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open creates a file but no folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A collection folder under parent: the tree file and the data files given by name.
QString collection(const QString &parent, const QString &name, const QByteArray &tree,
                   const QList<QPair<QString, QByteArray>> &files = {})
{
    const QString folder = QDir(parent).filePath(name);
    // Res is made even when no files are given, so a collection without data still has an empty
    // Res folder. The guards() and showsWhatWasNotSearched() tests rely on that.
    QDir().mkpath(folder + QStringLiteral("/Res"));
    writeFile(folder + QStringLiteral("/SpisTree.txt"), tree);
    for (const auto &[file, bytes] : files)
        writeFile(folder + QStringLiteral("/Res/") + file, bytes);
    // The result is compared as a string with the paths in rows and choices, so it is returned in
    // Qt's normal form, with forward slashes and no trailing one.
    return QDir::cleanPath(folder);
}

// The click goes to the picture widget the button shows at the moment, since that child, not the
// button, lies under the mouse.
void press(ImageButton *b) { QTest::mouseClick(b->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5)); }
// Aims near the left edge at half height, where the check mark is; the centre of a wide box could
// lie past its label.
void clickCheck(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2)); }

// RTF as the old editor wrote it: Cyrillic in code page 1251 behind \'hh.
QByteArray rtf(const QByteArray &body)
{
    // The body is set in as it is, so callers write their own \par and escapes. The header names
    // code page 1251, without which the escaped bytes would not read as Cyrillic.
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0 " + body + "}";
}

// Gives the entries of the list alone. The text shown while nothing is picked, such as "Имя
// группы", is not an entry and has to be checked through currentText().
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The cells of a row as the results view shows them.
QStringList row(const QTableView *grid, int r)
{
    const QAbstractItemModel *m = grid->model();
    // The columns are the collection's name, the matching line or title, and the path. Reading
    // through the model gives the whole text even where the view cuts it.
    return {m->index(r, 0).data().toString(), m->index(r, 1).data().toString(), m->index(r, 2).data().toString()};
}

int rowCount(const QTableView *grid) { return grid->model()->rowCount(); }

// Gives null in the layouts without grouping, which layout() uses as its check; other callers must
// have started with Layout::Grouping.
QComboBox *groupChoice(const SearchWindow *w) { return w->findChild<QComboBox *>(QStringLiteral("group_choice")); }
QComboBox *collectionChoice(const SearchWindow *w)
{
    return w->findChild<QComboBox *>(QStringLiteral("collection_choice"));
}

// Reaches the list panel's own boxes, so a test can compare them with the window's choices or act
// in the panel as a user would.
QComboBox *panelBox(const char *name) { return bars().listPanel->findChild<QComboBox *>(QLatin1String(name)); }

// The folders of a choice's entries, position for position.
QStringList folders(const QComboBox *box)
{
    QStringList out;
    // An entry without a folder gives an empty string rather than being skipped, which keeps the
    // positions in step with items().
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i, CollectionListModel::FolderRole).toString();
    return out;
}

// The first pixel row below the widget. QRect::bottom() would be one less, and the gaps checked in
// layout() would be off by one.
int bottom(const QWidget *w) { return w->y() + w->height(); }
} // namespace

// Qt Test runs each private slot as a test between init() and cleanup(), and calls a slot ending
// in _data first to fill the rows for the test of the same name. The helpers above the slots
// section are not run as tests.
class SearchWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // Declared after m_home, so that it is destroyed before the folder it works in even if
    // cleanup() did not run.
    std::unique_ptr<StoreFixture> m_f;

    QString groupRoot() const { return m_home->filePath(QStringLiteral("group")); }

    // A new start with the list kept (grouping or not) over the list file, or without the list.
    void start(Layout layout, const QByteArray &list = QByteArray())
    {
        // The two flags make three layouts: Grouping sets both, List sets yes_spis alone,
        // GroupFolder sets neither. File and flags come before restart() so that the new start
        // finds them; the dialogs are cleared last so that messages from starting are not counted
        // in the test.
        writeFile(programFilePath(QStringLiteral("SpisS.txt")), list);
        settings().yes_spis = layout != Layout::GroupFolder;
        settings().yes_group = layout == Layout::Grouping;
        m_f->restart();
        m_f->dialogs.clear();
    }

    SearchWindow *window()
    {
        // The same click opens the window the first time and shows it again after a close, so
        // tests also call this to bring back a closed window.
        bars().searchButton->click();
        return mainWindow()->commandHandler().searchWindow();
    }

    // A window over a group folder chosen with the folder button.
    SearchWindow *groupFolderWindow()
    {
        SearchWindow *w = window();
        // The answer is queued first because the press asks for the folder and needs a reply
        // before it returns.
        m_f->dialogs.answer(groupRoot());
        press(w->folderButton());
        return w;
    }

    // START, then the event loop until the search ends; false when it did not start or end.
    bool search(SearchWindow *w, const QString &text)
    {
        // The spy stands before the press because a search may end inside it. Then isSearching()
        // is already false and the recorded signal counts; waiting for another one would run into
        // the 20 second limit. If START was refused, the spy is empty and the result is false.
        QSignalSpy done(w, &SearchWindow::searchFinished);
        w->searchField()->setText(text);
        press(w->startButton());
        return w->isSearching() ? done.wait(20000) : !done.isEmpty();
    }

    void openRow(SearchWindow *w, int r)
    {
        QTableView *grid = w->resultView();
        // visualRect() is in viewport coordinates, so the click goes to the viewport, not the
        // table. The row has to be scrolled into view, or the point falls outside.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, 1)).center());
    }

private slots:
    void init()
    {
        // The variable must point to the new folder before the fixture is made, so that nothing is
        // looked up in a real home. The group folder exists from here on but is empty until a test
        // fills it.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("PRAMO_HOME", QFile::encodeName(m_home->path()));
        m_f = std::make_unique<StoreFixture>();
        settings().path_data = m_home->filePath(QStringLiteral("DataA"));
        QDir().mkpath(groupRoot());
    }

    void cleanup()
    {
        // The fixture goes first, while its files still exist, and the folder last. The settings
        // are global, so they return to their defaults here; otherwise one test's layout would
        // carry over into the next.
        m_f.reset();
        settings() = SettingsFile();
        m_home.reset();
    }

    void layout_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::newRow("grouping") << Layout::Grouping;
        QTest::newRow("list kept") << Layout::List;
        QTest::newRow("group folder") << Layout::GroupFolder;
    }

    void layout()
    {
        QFETCH(Layout, layout);
        // A list line is group, name and folder. These folders do not exist, and they need not:
        // opening the window and filling its choices must work from the list alone.
        start(layout, "A|x|/d/x\r\nB|y|/d/y\r\n");
        SearchWindow *w = window();
        QVERIFY(w);
        QCOMPARE(w->layout(), layout);
        QCOMPARE(w->windowTitle(), QStringLiteral("Поиск"));
        QCOMPARE(w->size(), QSize(430, 430));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // Beside the main window, where the screen has room: the tree stays in view.
        QVERIFY(!w->frameGeometry().intersects(mainWindow()->frameGeometry()));
        QCOMPARE(w->y(), mainWindow()->frameGeometry().y());

        QCOMPARE(w->groupLabel()->pos(), QPoint(5, 7));
        QCOMPARE(w->groupLabel()->text(), QStringLiteral("Поиск в группе"));
        const bool grouping = layout == Layout::Grouping;
        // A control that does not belong to a layout is absent, not hidden. The choice of groups
        // and the frame come with grouping, the folder button with a group folder, and the plain
        // list has none of them.
        QCOMPARE(groupChoice(w) != nullptr, grouping);
        QCOMPARE(w->frame() != nullptr, grouping);
        QCOMPARE(w->folderButton() != nullptr, layout == Layout::GroupFolder);
        // The label's height depends on the font, so positions are chained from the control above
        // instead of being fixed. Without grouping the collection choice starts 6 below the label;
        // with it, the 25 high group choice comes between, which makes 25 + 6 = 31.
        int choiceTop = bottom(w->groupLabel()) + 6;
        if (grouping) {
            QCOMPARE(groupChoice(w)->geometry(), QRect(7, bottom(w->groupLabel()), 417, 25));
            // This is the text shown before anything is picked. It is missing from the entries
            // compared below, so it cannot be chosen by mistake.
            QCOMPARE(groupChoice(w)->currentText(), QStringLiteral("Имя группы"));
            QCOMPARE(groupChoice(w)->toolTip(), QStringLiteral("Название группы к которой относится сборник"));
            QCOMPARE(items(groupChoice(w)), (QStringList{"Все группы", "A", "B"}));
            choiceTop = bottom(groupChoice(w)) + 6;
            QVERIFY(w->frame()->geometry().contains(w->currentListCheck()->geometry()));
            QVERIFY(w->frame()->geometry().contains(groupChoice(w)->geometry()));
        }
        if (layout == Layout::GroupFolder) {
            QCOMPARE(w->folderButton()->geometry(), QRect(395, 7, 30, 25));
            QCOMPARE(w->folderButton()->pictureName(), QStringLiteral("butt"));
        }
        QCOMPARE(collectionChoice(w)->geometry(), QRect(5, choiceTop, 417, 25));
        QCOMPARE(collectionChoice(w)->currentText(), QStringLiteral("Имя сборника"));
        QCOMPARE(collectionChoice(w)->toolTip(), QStringLiteral("Имя сборника для загрузки"));
        // With the list kept and no groups, the choice is the list panel's.
        QCOMPARE(items(collectionChoice(w)), layout == Layout::List ? (QStringList{"x", "y"}) : QStringList());

        QVERIFY(w->dataCheck()->isChecked());
        QVERIFY(!w->titleCheck()->isChecked());
        // There is no current list until a collection is open, so the box stays disabled on a new
        // window; opening a row enables it.
        QVERIFY(!w->currentListCheck()->isEnabled());
        QVERIFY(!w->currentListLabel()->isEnabled());
        QCOMPARE(w->dataCheck()->y() >= bottom(collectionChoice(w)), true);

        // Only the height is taken from the window, since it depends on the fonts above. The x
        // positions are fixed: 40 wide and 5 apart gives 5, 50 and 95.
        const int buttons = w->startButton()->y();
        QCOMPARE(w->startButton()->geometry(), QRect(5, buttons, 40, 20));
        QCOMPARE(w->breakButton()->geometry(), QRect(50, buttons, 40, 20));
        QCOMPARE(w->clearButton()->geometry(), QRect(95, buttons, 40, 20));
        QCOMPARE(w->startButton()->toolTip(), QStringLiteral("Начать поиск"));
        QCOMPARE(w->breakButton()->toolTip(), QStringLiteral("Прервать поиск"));
        QCOMPARE(w->clearButton()->toolTip(), QStringLiteral("Очистить результаты поиска"));
        // START waits for a group.
        QCOMPARE(w->startButton()->isEnabled(), !grouping);
        // The button draws its own pictures, so being disabled and looking disabled are two
        // things, and both are checked.
        QCOMPARE(w->startButton()->shownState() == ImageButton::State::Disabled, grouping);
        QCOMPARE(w->searchField()->x() + w->searchField()->width(), 430 - 7);

        QCOMPARE(w->progressBar()->geometry(), QRect(5, bottom(w->startButton()) + 3, 417, 15));
        QTableView *grid = w->resultView();
        // mapTo() gives the place in the window even if the table sits inside another widget,
        // where its own pos() would be relative to that parent.
        QCOMPARE(grid->mapTo(w, QPoint(0, 0)), QPoint(3, bottom(w->progressBar()) + 3));
        // The preview of a row under the list, and nothing said yet.
        QCOMPARE(w->preview()->mapTo(w, QPoint(0, w->preview()->height())).y(), 430 - 3);
        QVERIFY(w->preview()->mapTo(w, QPoint(0, 0)).y() > grid->mapTo(w, QPoint(0, grid->height())).y());
        QVERIFY(w->skipList()->isHidden());
        QVERIFY(w->statusLabel()->text().isEmpty());
        QCOMPARE(w->matchCaseCheck()->text(), QStringLiteral("Учитывать регистр"));
        QVERIFY(!w->matchCaseCheck()->isChecked());
        QCOMPARE(w->matchCaseCheck()->y() >= w->startButton()->y() - 2, true);
        QCOMPARE(rowCount(grid), 0);
        QCOMPARE(grid->columnWidth(0), 120);
        QCOMPARE(grid->columnWidth(1), 150);
        QCOMPARE(grid->columnWidth(2), 150);
        for (const auto &[column, title] : {std::pair{0, "Сборник"}, std::pair{1, "Текст"}, std::pair{2, "На диске"}})
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(title));
        QVERIFY(m_f->dialogs.messages().isEmpty()); // every picture was found
    }

    void oneWindowHiddenOnClose()
    {
        // Closing must hide the window, not delete it: the same pointer comes back from the second
        // click, with its row still there.
        start(Layout::GroupFolder);
        collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n", {{"MS1", kFormatLine + "слово\r\n"}});
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        QCOMPARE(rowCount(w->resultView()), 1);
        w->close();
        QVERIFY(w->isHidden());
        QCOMPARE(window(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(rowCount(w->resultView()), 1);
    }

    void groupFolderChoice_data()
    {
        // Paths in this table are relative to the temporary home, whose name is known only at run
        // time; the test makes them absolute before comparing.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<QString>("label");
        // The group root holds a and b; a is a collection.
        QTest::newRow("group") << "group" << QStringList() << QStringList{"group/a", "group/b"}
                               << "Поиск в группе   group";
        // A refused folder changes nothing: the entries and the label stay those of the group
        // chosen before it.
        QTest::newRow("collection refused") << "group/a" << QStringList{kNotGroup}
                                            << QStringList{"group/a", "group/b"} << "Поиск в группе   group";
        // An empty folder is accepted without a message, but it must clear the earlier entries and
        // label, not leave them standing.
        QTest::newRow("no subfolders") << "group/b" << QStringList() << QStringList() << "";
    }

    void groupFolderChoice()
    {
        QFETCH(QString, chosen);
        start(Layout::GroupFolder);
        collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n");
        // This folder has no tree file, yet it is offered next to the real collection: any
        // subfolder of a group is an entry.
        QDir().mkpath(groupRoot() + QStringLiteral("/b"));
        // The window starts with the group folder already chosen, so each row begins with a filled
        // choice and shows whether the second pick keeps, replaces or empties it. Clearing the
        // dialogs keeps the first pick out of the messages.
        SearchWindow *w = groupFolderWindow();
        m_f->dialogs.clear();
        m_f->dialogs.answer(m_home->filePath(chosen));
        press(w->folderButton());

        QTEST(m_f->dialogs.messages(), "message");
        QFETCH(QStringList, choice);
        for (QString &c : choice)
            c = m_home->filePath(c);
        // In this layout an entry's text is the full folder path, so the text and the folder data
        // are compared with the same list.
        QCOMPARE(items(collectionChoice(w)), choice);
        QCOMPARE(folders(collectionChoice(w)), choice);
        QTEST(w->groupLabel()->text(), "label");
    }

    void guards_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("titlesOnly");
        QTest::addColumn<QStringList>("messages");
        // Tells whether the worker's started signal came. A refusal without any message is told
        // from a real start by this alone.
        QTest::addColumn<bool>("started");
        QTest::newRow("no group picked") << Layout::Grouping << "" << "слово" << false << QStringList() << false;
        // A group is picked and its text then edited. The text no longer names the picked entry,
        // so START must not search the old one.
        QTest::newRow("group typed over") << Layout::Grouping << "typed over" << "слово" << false << QStringList()
                                          << false;
        QTest::newRow("empty string") << Layout::Grouping << "pick" << "" << false << QStringList{kWhatToSearch}
                                      << false;
        // No folder is picked in this row, so the collection choice is empty and START has nothing
        // to read.
        QTest::newRow("no collections") << Layout::GroupFolder << "" << "слово" << false << QStringList() << false;
        QTest::newRow("empty Res, titles only") << Layout::List << "" << "Р" << true << QStringList{kErrorFile}
                                                << false;
        QTest::newRow("group with data") << Layout::Grouping << "pick" << "слово" << false << QStringList() << true;
    }

    void guards()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, group);
        QFETCH(bool, titlesOnly);
        const QString withData = collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n",
                                            {{"MS1", kFormatLine + "слово\r\n"}});
        const QString empty = collection(groupRoot(), QStringLiteral("b"), "R|0|Р|0|\r\n");
        const QString alsoEmpty = collection(groupRoot(), QStringLiteral("c"), "R|0|Р|0|\r\n");
        // The titles-only row needs a list in which no collection has a data file, so its first
        // entry points to c instead of a. The other rows keep a, whose one file gives the one
        // expected hit.
        const QByteArray first = (titlesOnly ? alsoEmpty : withData).toUtf8();
        start(layout, "A|a|" + first + "\r\nB|b|" + empty.toUtf8() + "\r\n");
        SearchWindow *w = window();
        // Any non-empty value picks entry 0, "Все группы". setCurrentIndex() does not emit
        // activated(), which Qt sends for a user's choice alone, so the signal is emitted by hand.
        if (!group.isEmpty()) {
            groupChoice(w)->setCurrentIndex(0);
            emit groupChoice(w)->activated(0);
        }
        // Comes after the pick on purpose: the edit has to replace a valid choice.
        if (group == QLatin1String("typed over"))
            groupChoice(w)->setEditText(QStringLiteral("А"));
        w->titleCheck()->setChecked(titlesOnly);
        w->dataCheck()->setChecked(!titlesOnly);
        QSignalSpy starts(&w->worker(), &SearchWorker::started);
        QFETCH(QString, text);
        // The result is left unused because it is false for the refused rows by design; the spy on
        // the worker and the row count decide.
        search(w, text);
        QTEST(m_f->dialogs.messages(), "messages");
        QFETCH(bool, started);
        QCOMPARE(!starts.isEmpty(), started);
        QCOMPARE(rowCount(w->resultView()), started ? 1 : 0);
    }

    void groupChosenTakesTheListPanelsCollections()
    {
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n");
        const QString b = collection(groupRoot(), QStringLiteral("b"), "R|0|Р|0|\r\n");
        const QString c = collection(groupRoot(), QStringLiteral("c"), "R|0|Р|0|\r\n");
        start(Layout::Grouping, "A|a|" + a.toUtf8() + "\r\nB|b|" + b.toUtf8() + "\r\nB|c|" + c.toUtf8() + "\r\n");
        SearchWindow *w = window();
        // Entry 0 is "Все группы" and 1 is A, so 2 is B, the group with two collections. The
        // choice has to reach the panel's own boxes as well, checked below.
        groupChoice(w)->setCurrentIndex(2);
        emit groupChoice(w)->activated(2);
        QCOMPARE(items(collectionChoice(w)), (QStringList{"b", "c"}));
        QCOMPARE(folders(collectionChoice(w)), (QStringList{b, c}));
        QCOMPARE(panelBox("group_box")->currentText(), QStringLiteral("B"));
        QCOMPARE(items(panelBox("collection_box")), (QStringList{"b", "c"}));
        QVERIFY(w->startButton()->isEnabled());
        QCOMPARE(w->startButton()->shownState(), ImageButton::State::Normal);
    }

    // The choices show the list panel's list as it stands: a group made in the panel after the
    // window opened is there to choose, an entry renamed shows its new name, and a group that
    // went takes the choice with it, so START waits for a group again.
    void choicesFollowTheListPanel()
    {
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n",
                                     {{"MS1", kFormatLine + "слово\r\n"}});
        start(Layout::Grouping, "A|a|" + a.toUtf8() + "\r\n");
        // Create makes the new collection's folder under path_data, so b lands in the group root,
        // where its Res folder is looked for at the end.
        settings().path_data = groupRoot();
        SearchWindow *w = window();
        QCOMPARE(items(groupChoice(w)), (QStringList{"Все группы", "A"}));

        // Names typed into the panel's boxes, not picked: neither the group nor the collection
        // exists yet, and Create makes both.
        panelBox("group_box")->setEditText(QStringLiteral("B"));
        panelBox("collection_box")->setEditText(QStringLiteral("b"));
        press(bars().listPanel->button(CollectionListPanel::Button::Create));
        const QString b = QDir(groupRoot()).filePath(QStringLiteral("b"));
        QCOMPARE(items(groupChoice(w)), (QStringList{"Все группы", "A", "B"}));
        // The entries were refilled while nothing was picked, and the refill must not pick one by
        // itself.
        QCOMPARE(groupChoice(w)->currentText(), QStringLiteral("Имя группы"));
        groupChoice(w)->setCurrentIndex(2);
        emit groupChoice(w)->activated(2);
        QCOMPARE(items(collectionChoice(w)), QStringList{"b"});
        QCOMPARE(folders(collectionChoice(w)), QStringList{b});

        // The window's group choice chose the group in the panel too, and no entry of it.
        QCOMPARE(panelBox("collection_box")->currentIndex(), -1);
        // Rename acts on the panel's current entry, so one has to be chosen there first; again
        // activated() is sent by hand.
        panelBox("collection_box")->setCurrentIndex(0);
        emit panelBox("collection_box")->activated(0);
        m_f->dialogs.answer(QStringLiteral("b2"));
        press(bars().listPanel->button(CollectionListPanel::Button::Rename));
        QCOMPARE(items(collectionChoice(w)), QStringList{"b2"});
        // Gives the window a picked collection, so the checks after Delete show that this choice
        // is emptied too, and not just the group's.
        collectionChoice(w)->setCurrentIndex(0);

        m_f->dialogs.answer(false); // the data stays
        press(bars().listPanel->button(CollectionListPanel::Button::Delete));
        // B had one entry, so deleting it takes the whole group out of the list.
        QCOMPARE(items(groupChoice(w)), (QStringList{"Все группы", "A"}));
        QCOMPARE(groupChoice(w)->currentIndex(), -1);
        QCOMPARE(groupChoice(w)->currentText(), QStringLiteral("Имя группы"));
        QCOMPARE(collectionChoice(w)->count(), 0);
        QCOMPARE(collectionChoice(w)->currentText(), QStringLiteral("Имя сборника"));
        // The folder is still named b: Rename changed the entry's name in the list and left the
        // folder alone, and Delete with "no" to the question kept the data.
        QVERIFY(QFileInfo(b + QStringLiteral("/Res")).isDir());
        QSignalSpy starts(&w->worker(), &SearchWorker::started);
        // Collection a would have a hit for this text, so an empty spy shows that START was held
        // back by the missing group, not by a lack of matches.
        search(w, QStringLiteral("слово"));
        QVERIFY(starts.isEmpty());
        QCOMPARE(m_f->dialogs.messages(), QStringList());
    }

    // The edge cases of the rows: one per file with its first matching line, never the
    // format line, never a picture, case-sensitive when asked; a second START lists every hit again.
    void rowsOfASearch()
    {
        start(Layout::GroupFolder);
        // Each file covers one case. MS1 matches on two lines and gives a row for the first; MS2
        // has the word in its format line alone; IM3 is a picture's file though its bytes match;
        // MS4 and the title differ in case, which matters because the case box is checked below.
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Слово в заголовке|0|\r\n",
                                     {{"MS1", kFormatLine + "нет\r\nпервое слово\r\nвторое слово\r\n"},
                                      {"MS2", "@&|слово|10|0|clBlack\r\nнет\r\n"},
                                      {"IM3", "слово"},
                                      {"MS4", kFormatLine + "СЛОВО\r\n"}});
        SearchWindow *w = groupFolderWindow();
        clickCheck(w->matchCaseCheck());
        w->titleCheck()->setChecked(true);
        QVERIFY(search(w, QStringLiteral("слово")));
        // Rows add up from search to search until CLEAR: one hit in each of two runs makes two
        // equal rows.
        QVERIFY(search(w, QStringLiteral("слово")));
        QTableView *grid = w->resultView();
        const QStringList dataRow{"a", "первое слово", a + "/Res/MS1"};
        QCOMPARE(rowCount(grid), 2);
        QCOMPARE(row(grid, 0), dataRow);
        QCOMPARE(row(grid, 1), dataRow);
        w->titleCheck()->setChecked(true);
        QVERIFY(search(w, QStringLiteral("Слово")));
        QCOMPARE(rowCount(grid), 3);
        // A title belongs to the tree and not to a data file, so the path of its row is the
        // collection folder. In exact case "Слово" matches the title alone, which brings the rows
        // to 2 + 1 = 3.
        QCOMPARE(row(grid, 2), (QStringList{"a", "Слово в заголовке", a}));
        // Every cell's hint is its text.
        QCOMPARE(grid->model()->index(0, 2).data(Qt::ToolTipRole).toString(), a + "/Res/MS1");
        QCOMPARE(w->progressBar()->value(), w->progressBar()->maximum());

        press(w->clearButton());
        QCOMPARE(rowCount(grid), 0);
        // QProgressBar::reset() puts the value one below the minimum, which is how Qt marks a bar
        // that has not started.
        QCOMPARE(w->progressBar()->value(), w->progressBar()->minimum() - 1);
    }

    // With titles and data both searched, the title rows of every collection come first.
    void titleRowsComeBeforeDataRows()
    {
        start(Layout::GroupFolder);
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Старый дом|0|\r\n",
                                     {{"MS1", kFormatLine + "дом у реки\r\n"}});
        const QString b = collection(groupRoot(), QStringLiteral("b"), "R|0|Новый дом|0|\r\n",
                                     {{"MS1", kFormatLine + "ещё дом\r\n"}});
        SearchWindow *w = groupFolderWindow();
        w->titleCheck()->setChecked(true);
        QVERIFY(search(w, QStringLiteral("дом")));
        QTableView *grid = w->resultView();
        // Two titles and two files make four rows. The order goes a, b, a, b; searching one
        // collection to its end before the next would give a, a, b, b.
        QCOMPARE(rowCount(grid), 4);
        QCOMPARE(row(grid, 0), (QStringList{"a", "Старый дом", a}));
        QCOMPARE(row(grid, 1), (QStringList{"b", "Новый дом", b}));
        QCOMPARE(row(grid, 2), (QStringList{"a", "дом у реки", a + "/Res/MS1"}));
        QCOMPARE(row(grid, 3), (QStringList{"b", "ещё дом", b + "/Res/MS1"}));
    }

    void titleRowAndEmptyAreaDoNothing()
    {
        start(Layout::GroupFolder);
        collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n", {{"MS1", kFormatLine + "слово\r\n"}});
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        QTableView *grid = w->resultView();
        // Two clicks that hit no row: one on the column header, one near the bottom of the view,
        // far below the single row. Neither may open a collection.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, grid->viewport()->height() - 5));
        QVERIFY(collectionDocument().folder().isEmpty());
        QVERIFY(!w->currentListCheck()->isEnabled());
        // The counter-check: a click on the row does open the collection, so the empty folder
        // above was not due to clicks going astray.
        openRow(w, 0);
        QVERIFY(!collectionDocument().folder().isEmpty());
    }

    void dataHitOfSeveralNodesSelectsTheLastAndExpandsAll()
    {
        start(Layout::GroupFolder);
        // A node is found by its path of positions counted from 0. MS1 is used by 0/0 and 1/1,
        // MS12 by 1/0 and MS2 by 2/0. Each of these nodes has a child, because a node without one
        // has nothing to expand.
        const QByteArray tree = "R|0|Первый|0|\r\nP|1|А|2|MS@MS1\r\nP|2|А1|0|\r\n"
                                "R|0|Второй|0|\r\nP|1|Б|2|MS@MS12\r\nP|2|Б1|0|\r\nP|1|В|2|MS@MS1\r\nP|2|В1|0|\r\n"
                                "R|0|Третий|0|\r\nP|1|Г|2|MS@MS2\r\nP|2|Г1|0|\r\n";
        collection(groupRoot(), QStringLiteral("a"), tree, {{"MS1", kFormatLine + "слово\r\n"}});
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        openRow(w, 0);
        CollectionTree *view = collectionTree();
        QVERIFY(view && view->isVisible());
        // With several nodes on one file, the selection goes to the last in tree order, here 1/1
        // and not 0/0, while both are opened up. Matching the name by its beginning would wrongly
        // expand 1/0 as well.
        QCOMPARE(view->selectedNode(), m_f->node(QStringLiteral("1/1")));
        for (const char *rows : {"0/0", "1/1"})
            QVERIFY2(view->isExpanded(collectionModel().indexFromNode(m_f->node(QLatin1String(rows)))), rows);
        // MS12 is another file.
        for (const char *rows : {"1/0", "2/0"})
            QVERIFY2(!view->isExpanded(collectionModel().indexFromNode(m_f->node(QLatin1String(rows)))), rows);
        QVERIFY(w->currentListCheck()->isEnabled());
        QVERIFY(w->currentListLabel()->isEnabled());
    }

    void titleHitSelectsItsNodes()
    {
        start(Layout::GroupFolder);
        collection(groupRoot(), QStringLiteral("a"), "R|0|Дом|0|\r\nP|1|Окно|0|\r\nR|0|Сад|0|\r\n",
                   {{"MS1", kFormatLine + "нет\r\n"}});
        SearchWindow *w = groupFolderWindow();
        w->dataCheck()->setChecked(false);
        w->titleCheck()->setChecked(true);
        QVERIFY(search(w, QStringLiteral("Окно")));
        QCOMPARE(rowCount(w->resultView()), 1);
        // The field is changed between the search and the click. The row must still select "Окно",
        // so a row goes by the text it was found with and not by what the field holds now.
        w->searchField()->setText(QStringLiteral("Сад"));
        openRow(w, 0);
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0/0")));

        // The current list: the titles of the tree on screen, no rows.
        w->currentListCheck()->setChecked(true);
        w->searchField()->setText(QStringLiteral("Сад"));
        // Pressed directly instead of through search(): the current list is searched within the
        // click, so there is no running search to wait for.
        press(w->startButton());
        QVERIFY(!w->isSearching());
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("1")));
        // The one row is left from the earlier search; a hit in the current list moves the
        // selection in the tree and adds none.
        QCOMPARE(rowCount(w->resultView()), 1);
        QCOMPARE(w->statusLabel()->text(), QStringLiteral("Найдено: 1"));
    }

    void unsavedTreeIsSearchedAsShown()
    {
        start(Layout::GroupFolder);
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Дом|0|\r\n", {{"MS1", kFormatLine + "x\r\n"}});
        SearchWindow *w = groupFolderWindow();
        m_f->open(a);
        // Changes the title in memory alone; the file on disk still says "Дом". A hit for "Новый"
        // can therefore come only from the open tree.
        collectionModel().setData(collectionModel().index(0, 0), QStringLiteral("Новый дом"));
        QVERIFY(collectionDocument().isTreeModified());
        w->titleCheck()->setChecked(true);
        QVERIFY(search(w, QStringLiteral("Новый")));
        QCOMPARE(rowCount(w->resultView()), 1);
        QCOMPARE(row(w->resultView(), 0).at(1), QStringLiteral("Новый дом"));
    }

    void reread_data()
    {
        // What happens between the two clicks on the row, then the caption expected after the
        // second. The old caption means the open tree was kept, the new one that its file was read
        // again.
        QTest::addColumn<QString>("between");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << "" << "Окно";
        QTest::newRow("CLEAR_LI") << "clear" << "Окно на диске";
        QTest::newRow("another collection opened") << "other" << "Окно на диске";
    }

    void reread()
    {
        QFETCH(QString, between);
        start(Layout::GroupFolder);
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Дом|0|\r\nP|1|Окно|2|MS@MS1\r\n",
                                     {{"MS1", kFormatLine + "слово\r\n"}});
        const QString other = collection(m_home->path(), QStringLiteral("other"), "R|0|Другой|0|\r\n");
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        // The first click opens the collection and loads the tree as it is before the change on
        // disk.
        openRow(w, 0);
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0/0")));
        // Changed on disk behind the window's back: only a read of the tree file shows it.
        writeFile(a + QStringLiteral("/SpisTree.txt"), "R|0|Дом|0|\r\nP|1|Окно на диске|2|MS@MS1\r\n");
        if (between == QLatin1String("clear")) {
            // CLEAR empties the rows, so the search has to be run again to have one to click. The
            // collection stays open throughout, and opening the new row must still read its tree
            // afresh.
            press(w->clearButton());
            QVERIFY(search(w, QStringLiteral("слово")));
        } else if (between == QLatin1String("other")) {
            // Leaves a for another collection, so the second click has to load a again from disk.
            m_f->open(other);
        }
        openRow(w, 0);
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0/0")));
        // The node has the same place and data file in both versions, so its selection proves
        // nothing about a reread; the caption tells them apart.
        QTEST(m_f->node(QStringLiteral("0/0"))->caption(), "shown");
    }

    void pendingEditIsSavedBeforeARowOpens()
    {
        start(Layout::GroupFolder);
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Дом|0|\r\n",
                                     {{"MS1", kFormatLine + "слово\r\n"}});
        const QString other = collection(m_home->path(), QStringLiteral("other"), "R|0|Другой|0|\r\n");
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        // Opening the row in a replaces this open collection, whose edit exists in memory alone.
        // It has to be written to its tree file before the switch, or it would be lost.
        m_f->open(other);
        collectionModel().setData(collectionModel().index(0, 0), QStringLiteral("Изменён"));
        openRow(w, 0);
        QCOMPARE(collectionDocument().folder(), a);
        QVERIFY(m_f->treeFile(other).contains("Изменён"));
    }

    // BREAK ends a long search early; the rows found so far stay, and the window went on
    // answering its events meanwhile.
    void breakStopsALongSearch()
    {
        start(Layout::GroupFolder);
        // Two collections of 2500 files give 5000 steps. Every tenth file holds the word, 250 in
        // each collection and 500 in all.
        for (int c = 0; c < 2; ++c) {
            const QString folder = collection(groupRoot(), QStringLiteral("c%1").arg(c), "R|0|Р|0|\r\n");
            for (int i = 0; i < 2500; ++i)
                writeFile(QStringLiteral("%1/Res/MS%2").arg(folder).arg(i, 5, 10, QLatin1Char('0')),
                          kFormatLine + (i % 10 == 0 ? "строка со словом\r\n" : "строка\r\n"));
        }
        SearchWindow *w = groupFolderWindow();
        SearchWorker &worker = w->worker();
        qint64 steps = 0;
        qint64 done = 0;
        int hitSignals = 0;
        qsizetype hits = 0;
        bool pressedWhileSearching = false;
        bool stopped = false;
        // With this object as context, the handlers run in its thread even when the worker signals
        // from another one, so they can write the locals without a lock.
        connect(&worker, &SearchWorker::started, this, [&](qint64 n) { steps = n; });
        connect(&worker, &SearchWorker::progressed, this, [&](qint64 n) { done = n; });
        // Once the first rows are in, BREAK is pressed from the event loop, so the press is
        // itself an event the window took while the search ran.
        connect(&worker, &SearchWorker::hitsFound, this, [&](const std::vector<SearchHit> &h) {
            // Counts the batches so that BREAK is pressed once per attempt, after the first one.
            // Later batches still add to the hits.
            if (hitSignals++ == 0) {
                QTimer::singleShot(0, w, [&] {
                    pressedWhileSearching = w->isSearching();
                    press(w->breakButton());
                });
            }
            hits += qsizetype(h.size());
        });
        connect(&worker, &SearchWorker::finished, this, [&](bool s) { stopped = s; });
        // On a loaded machine the reading threads may read every file before this thread takes
        // the press: the search then ran to its end, which says nothing of BREAK, and it is run
        // again. A search that read on after the press was taken fails below.
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Rows of an earlier attempt would stay in the table, so they are cleared together
            // with the counters; otherwise the comparison of rows and hits below would cover
            // several runs.
            press(w->clearButton());
            steps = done = 0;
            hitSignals = 0;
            hits = 0;
            pressedWhileSearching = stopped = false;
            QVERIFY(search(w, QStringLiteral("словом")));
            // Fewer steps done than announced means the stop came in time, and no further attempt
            // is needed.
            if (done < steps)
                break;
        }
        // Fails too if all ten attempts read every file, since a search that runs to its end is
        // not reported as stopped.
        QVERIFY2(stopped, qPrintable(QStringLiteral("%1 of %2 steps").arg(done).arg(steps)));
        QCOMPARE(steps, 5000);
        QVERIFY2(done < steps, qPrintable(QString::number(done)));
        // Hits already handed over when BREAK is pressed must be neither dropped nor shown twice.
        QCOMPARE(rowCount(w->resultView()), hits);
        QVERIFY(pressedWhileSearching);
        QVERIFY(hits > 0);

        // A second START while one runs is ignored; the next one after it runs whole.
        disconnect(&worker, &SearchWorker::hitsFound, this, nullptr);
        QSignalSpy starts(&worker, &SearchWorker::started);
        press(w->clearButton());
        w->searchField()->setText(QStringLiteral("словом"));
        // search() is not used because START has to be pressed twice in a row; the spy is set up
        // before the first press so that no end is missed.
        QSignalSpy end(w, &SearchWindow::searchFinished);
        press(w->startButton());
        press(w->startButton());
        QVERIFY(end.wait(20000));
        QCOMPARE(starts.count(), 1);
        // All 500 hits, 5000 files divided by ten. One start and one end show that the second
        // press neither restarted the search nor queued another.
        QCOMPARE(rowCount(w->resultView()), 500);
        QCOMPARE(end.count(), 1);
        // The signal's argument is true for a stopped search, so false means it read everything.
        QCOMPARE(end.at(0).at(0).toBool(), false);
        // The handlers hold this function's locals.
        disconnect(&worker, nullptr, this, nullptr);
    }

    // Case is ignored and ё taken for е in titles, plain and formatted text, until "Учитывать
    // регистр" is checked; the count of each search is said, and a search without hits says so.
    void caseIgnoredUnlessAsked()
    {
        start(Layout::GroupFolder);
        // Three places hold the word in different spellings: the title with Ё, the plain file with
        // Ё in capitals, and the formatted file with Е. MS3 is there as a file that must not
        // match.
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Ёлка во дворе|0|\r\nP|1|Лес|2|MS@MS1\r\n",
                                     {{"MS1", kFormatLine + "нет\r\nНовая ЁЛКА\r\n"},
                                      {"MR2", rtf("\\'ed\\'e5\\'f2\\par \\'c5\\'cb\\'ca\\'c0 \\'e7\\'e4\\'e5\\'f1\\'fc\\par")},
                                      {"MS3", kFormatLine + "ель\r\n"}});
        SearchWindow *w = groupFolderWindow();
        w->titleCheck()->setChecked(true);
        QVERIFY(search(w, QStringLiteral("ЕЛКА")));
        QTableView *grid = w->resultView();
        QCOMPARE(rowCount(grid), 3);
        QCOMPARE(row(grid, 0), (QStringList{"a", "Ёлка во дворе", a}));
        // The title comes first, then the files in the order of their names: MR2 stands before MS1
        // although the tree refers to MS1 alone.
        QCOMPARE(row(grid, 1), (QStringList{"a", "ЕЛКА здесь", a + "/Res/MR2"}));
        QCOMPARE(row(grid, 2), (QStringList{"a", "Новая ЁЛКА", a + "/Res/MS1"}));
        QCOMPARE(w->statusLabel()->text(), QStringLiteral("Найдено: 3"));
        // Opening the title hit finds its node the same way.
        openRow(w, 0);
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0")));

        TextSearch &inText = mainWindow()->commandHandler().textSearch();
        // The box also governs the search inside an open text, so that both take the same letters
        // for a match.
        QCOMPARE(inText.caseMatch(), CaseMatch::Folded);
        clickCheck(w->matchCaseCheck());
        QCOMPARE(inText.caseMatch(), CaseMatch::Exact);
        // The last search's count goes as the next starts: no hit yet is no answer yet.
        QString saidAtStart = QStringLiteral("never started");
        // Reads the label at the moment the worker reports its start. After search() returns, the
        // new count would already stand there.
        connect(&w->worker(), &SearchWorker::started, this, [&] { saidAtStart = w->statusLabel()->text(); });
        QVERIFY(search(w, QStringLiteral("ЕЛКА")));
        disconnect(&w->worker(), &SearchWorker::started, this, nullptr);
        QCOMPARE(saidAtStart, QString());
        // Exact matching tells Е from Ё as well as capitals from small letters, so of the three
        // earlier hits just MR2's is found again: 3 + 1 = 4.
        QCOMPARE(rowCount(grid), 4);
        QCOMPARE(row(grid, 3).at(1), QStringLiteral("ЕЛКА здесь"));
        QCOMPARE(w->statusLabel()->text(), QStringLiteral("Найдено: 1"));
        QVERIFY(search(w, QStringLiteral("елка")));
        // No hit adds no row, and the rows of earlier searches are not removed; the label alone
        // says that nothing was found.
        QCOMPARE(rowCount(grid), 4);
        QCOMPARE(w->statusLabel()->text(), QStringLiteral("Ничего не найдено"));
        press(w->clearButton());
        QVERIFY(w->statusLabel()->text().isEmpty());
    }

    // "Все группы", chosen with the keys as a user would, searches the collections of every group;
    // the list panel keeps the group it shows.
    void allGroupsSearchesEveryGroup()
    {
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n", {{"MS1", kFormatLine + "слово А\r\n"}});
        const QString b = collection(groupRoot(), QStringLiteral("b"), "R|0|Р|0|\r\n", {{"MS1", kFormatLine + "слово Б\r\n"}});
        start(Layout::Grouping, "A|a|" + a.toUtf8() + "\r\nB|b|" + b.toUtf8() + "\r\n");
        SearchWindow *w = window();
        // Kept for the comparison at the end: choosing all groups has no counterpart in the panel,
        // so its group must not move.
        const QString panelGroup = panelBox("group_box")->currentText();
        groupChoice(w)->setFocus();
        // Nothing is picked at first, so Down goes to entry 0. A real key makes the combo box emit
        // activated() itself, and no signal has to be sent by hand here.
        QTest::keyClick(groupChoice(w), Qt::Key_Down);
        QCOMPARE(groupChoice(w)->currentText(), QStringLiteral("Все группы"));
        QCOMPARE(items(collectionChoice(w)), (QStringList{"a", "b"}));
        QVERIFY(w->startButton()->isEnabled());
        QVERIFY(search(w, QStringLiteral("слово")));
        QTableView *grid = w->resultView();
        QCOMPARE(rowCount(grid), 2);
        QCOMPARE(row(grid, 0), (QStringList{"a", "слово А", a + "/Res/MS1"}));
        QCOMPARE(row(grid, 1), (QStringList{"b", "слово Б", b + "/Res/MS1"}));
        QCOMPARE(panelBox("group_box")->currentText(), panelGroup);
        // One group again: its collections only.
        QTest::keyClick(groupChoice(w), Qt::Key_Down);
        QCOMPARE(groupChoice(w)->currentText(), QStringLiteral("A"));
        QCOMPARE(items(collectionChoice(w)), QStringList{"a"});
    }

    // The current row's whole line is in the preview, its match marked; the hint of the cell
    // holds it whole too. The keys move through the rows and Return opens one.
    void rowShowsItsWholeLine()
    {
        start(Layout::GroupFolder);
        // The match sits behind 60 letters and before 200 more, so the line is far too wide for
        // its column and neither end can be seen there.
        const QByteArray longLine = QByteArray("начало ") + QByteArray(60, 'x') + " Слово " + QByteArray(200, 'y') + " конец";
        collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\nP|1|Один|2|MS@MS1\r\nP|1|Два|2|MS@MS2\r\n",
                   {{"MS1", kFormatLine + longLine + "\r\n"}, {"MS2", kFormatLine + "второе слово\r\n"}});
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        QTableView *grid = w->resultView();
        QCOMPARE(rowCount(grid), 2);
        // A finished search makes no row current by itself, so the preview stays empty until one
        // is chosen.
        QVERIFY(w->preview()->toPlainText().isEmpty());
        const QString line = QString::fromUtf8(longLine);
        QVERIFY(grid->model()->index(0, 1).data(Qt::ToolTipRole).toString().contains(line));

        openRow(w, 0);
        QCOMPARE(w->preview()->toPlainText(), line);
        QCOMPARE(w->preview()->extraSelections().size(), 1);
        // The marked text keeps the capital letter of the file though the search was for small
        // letters: the mark covers the text as it stands there.
        QCOMPARE(w->preview()->extraSelections().front().cursor.selectedText(), QStringLiteral("Слово"));
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0/0")));

        grid->setFocus();
        // Moving to the next row changes the preview but opens nothing, so the tree still shows
        // the node of the first row. Return is what opens the second.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(w->preview()->toPlainText(), QStringLiteral("второе слово"));
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0/0")));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(collectionTree()->selectedNode(), m_f->node(QStringLiteral("0/1")));
        press(w->clearButton());
        QVERIFY(w->preview()->toPlainText().isEmpty());
    }

    // The columns never scroll sideways on their own: whatever row or cell a click or a key
    // makes current, the first letters of the first column stay in view; a cut text loses its end.
    void columnsKeepTheirFirstLetters()
    {
        start(Layout::GroupFolder);
        QList<QPair<QString, QByteArray>> files;
        // Thirty rows are more than the view can show, so PageDown has somewhere to go. The padded
        // numbers keep name order and number order the same.
        for (int i = 0; i < 30; ++i)
            files.append({QStringLiteral("MS%1").arg(i, 2, 10, QLatin1Char('0')), kFormatLine + "слово " + QByteArray(80, 'z') + "\r\n"});
        collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n", files);
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("слово")));
        QTableView *grid = w->resultView();
        QCOMPARE(grid->textElideMode(), Qt::ElideRight);
        // The widths settle in the event loop, hence the wait. Without a range to scroll, the
        // value would be 0 whatever was clicked, and the checks below would prove nothing.
        QTRY_VERIFY(grid->horizontalScrollBar()->maximum() > 0);
        const QModelIndex path = grid->model()->index(3, 2);
        // Clicks the path cell close to the view's right edge, where part of it is cut off. An
        // item view normally scrolls to bring such a cell into view when it becomes current.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->viewport()->width() - 3, grid->visualRect(path).center().y()));
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        grid->setFocus();
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown})
            QTest::keyClick(grid, key);
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        // Shows that the keys did arrive and moved the current row, so the bar stood still for the
        // right reason.
        QVERIFY(grid->currentIndex().row() > 3);
        // The user may still look sideways; a new search starts at the left again.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QTest::keyClick(grid, Qt::Key_Up);
        // The user's own sideways position survives a move between rows; it is not forced back to
        // 0 until the next search.
        QCOMPARE(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->maximum());
        QVERIFY(search(w, QStringLiteral("слово")));
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
    }

    // The controls follow the window: the fields and the bar grow to the right, the results take
    // the rest, and the text column what the window grew by.
    void growsWithTheWindow()
    {
        start(Layout::Grouping, "A|a|/d/a\r\n");
        SearchWindow *w = window();
        QTableView *grid = w->resultView();
        const QSize gridBefore = grid->size();
        // The window grows by 700 - 430 = 270 across and 600 - 430 = 170 down. The numbers added
        // below are these two.
        w->resize(700, 600);
        QCOMPARE(w->size(), QSize(700, 600));
        QCOMPARE(grid->width(), gridBefore.width() + 270);
        QCOMPARE(grid->height(), gridBefore.height() + 170);
        QCOMPARE(w->preview()->mapTo(w, QPoint(0, w->preview()->height())).y(), 600 - 3);
        QCOMPARE(w->searchField()->x() + w->searchField()->width(), 700 - 7);
        QCOMPARE(collectionChoice(w)->width(), 417 + 270);
        QCOMPARE(groupChoice(w)->width(), 417 + 270);
        QCOMPARE(w->progressBar()->width(), 417 + 270);
        QCOMPARE(w->frame()->width(), 424 + 270);
        // The text column takes all of the 270 and the first column stays at 120, since the
        // matching line gains most from more room.
        QCOMPARE(grid->columnWidth(1), 150 + 270);
        QCOMPARE(grid->columnWidth(0), 120);
        w->resize(200, 200);
        // A smaller size is refused: the window stops at no less than 430 by 300.
        QVERIFY(w->width() >= 430 && w->height() >= 300);
    }

    // Opening a data hit selects the match in the node's text, highlighted while the search
    // window keeps the focus.
    void openingADataHitSelectsTheMatch_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // The second line holds the word twice, in capitals first, so the selected text tells
        // which match was taken. The rich row has the same two lines as paragraphs.
        QTest::newRow("plain") << "MS1" << QByteArray(kFormatLine + "первая строка\r\nкупить МОЛОКО и ещё молоко\r\n");
        QTest::newRow("rich") << "MR1"
                              << rtf("\\'ef\\'e5\\'f0\\'e2\\'e0\\'ff\\par \\'ea\\'f3\\'ef\\'e8\\'f2\\'fc "
                                     "\\'cc\\'ce\\'cb\\'ce\\'ca\\'ce \\'e8 \\'e5\\'f9\\'b8 \\'ec\\'ee\\'eb\\'ee\\'ea\\'ee\\par");
    }

    void openingADataHitSelectsTheMatch()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        start(Layout::GroupFolder);
        // The node's type and reference have to suit the file: 2 with MS for plain text, 3 with MR
        // for formatted text. Otherwise the row would open no matching viewer.
        collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\nP|1|Узел|" + QByteArray(file.startsWith("MS") ? "2|MS@" : "3|MR@") + file.toUtf8() + "\r\n",
                   {{file, bytes}});
        SearchWindow *w = groupFolderWindow();
        QVERIFY(search(w, QStringLiteral("молоко")));
        QCOMPARE(row(w->resultView(), 0).at(1), QStringLiteral("купить МОЛОКО и ещё молоко"));
        openRow(w, 0);
        QWidget *viewer = workspace().shownViewer();
        QVERIFY(viewer);
        // Plain and formatted text are shown by two widget classes with no common textCursor(), so
        // the one that fits is tried first. A viewer of a third kind would leave the second cast
        // null.
        QTextCursor cursor = qobject_cast<QPlainTextEdit *>(viewer) ? qobject_cast<QPlainTextEdit *>(viewer)->textCursor()
                                                                   : qobject_cast<QTextEdit *>(viewer)->textCursor();
        QCOMPARE(cursor.selectedText(), QStringLiteral("МОЛОКО"));
        // Blocks count from 0, so 1 is the second line of the text. For the plain file this also
        // shows that the format line is not part of the shown text.
        QCOMPARE(cursor.block().blockNumber(), 1);
        // Qt paints a widget in a window without focus with the Inactive colours. Making them
        // equal to the Active ones keeps the match visible while the search window has the focus.
        QCOMPARE(viewer->palette().color(QPalette::Inactive, QPalette::Highlight),
                 viewer->palette().color(QPalette::Active, QPalette::Highlight));
    }

    // Beside the owner where the free area has room, right before left; else over its right edge.
    void placement_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        const QSize window(430, 430);
        // The owner ends at 0 + 800 = 800, and 800 + 430 = 1230 is still within 1920.
        QTest::newRow("right") << QRect(0, 100, 800, 600) << QRect(0, 0, 1920, 1080) << QPoint(800, 100);
        // On the right 1800 + 430 = 2230 passes the edge at 1920, so the window goes to 1000 - 430
        // = 570.
        QTest::newRow("left") << QRect(1000, 100, 800, 600) << QRect(0, 0, 1920, 1080) << QPoint(570, 100);
        // The limit itself: 1490 + 430 = 1920, which still counts as room.
        QTest::newRow("right just fits") << QRect(0, 0, 1490, 600) << QRect(0, 0, 1920, 1080) << QPoint(1490, 0);
        // Neither side has 430 free. The right edges are lined up, 1800 - 430 = 1370, and the
        // window is set 40 lower than the owner's top.
        QTest::newRow("no room: over the right edge") << QRect(100, 100, 1700, 900) << QRect(0, 0, 1920, 1080)
                                                      << QPoint(1370, 140);
        // The owner's top at 900 would put the lower edge at 1330. The free area ends at 30 + 1050
        // = 1080, so the window moves up to 1080 - 430 = 650.
        QTest::newRow("kept in the free area") << QRect(0, 900, 800, 600) << QRect(0, 30, 1920, 1050)
                                               << QPoint(800, 650);
        // Over the right edge gives 2000 - 430 = 1570 and -50 + 40 = -10. Both lie outside the
        // screen's range and are pulled in to 1920 - 430 = 1490 and 0.
        QTest::newRow("owner off the screen's edge") << QRect(-200, -50, 2200, 900) << QRect(0, 0, 1920, 1080)
                                                     << QPoint(1490, 0);
    }

    void placement()
    {
        QFETCH(QRect, owner);
        QFETCH(QRect, available);
        QTEST(besideOwner(owner, QSize(430, 430), available), "place");
    }

    // Where the user puts it, it stays: FIND shows it there again.
    void keepsWhereTheUserPutIt()
    {
        start(Layout::GroupFolder);
        SearchWindow *w = window();
        w->move(15, 25);
        // Closing and showing again must not place the window beside the main one a second time,
        // as the first opening did.
        w->close();
        QCOMPARE(window(), w);
        QCOMPARE(w->pos(), QPoint(15, 25));
    }

    // What a search could not read is listed under the results, once per search, until cleared.
    void showsWhatWasNotSearched()
    {
        start(Layout::GroupFolder);
        const QString a = collection(groupRoot(), QStringLiteral("a"), "R|0|Р|0|\r\n", {{"MS1", kFormatLine + "слово\r\n"}});
        {
            // The bound is 512 MiB, and the file is one byte longer, 536870913. The inner block
            // closes it before the search tries to read it.
            QFile big(a + QStringLiteral("/Res/MS2")); // over the bound, sparse: no disk spent
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize((qint64(512) << 20) + 1));
        }
        const QString b = collection(groupRoot(), QStringLiteral("b"), "R|0|Р|0|\r\n");
        // rmdir() removes only an empty folder, which Res is because no files were given. A plain
        // file of the same name then takes its place, so the data files cannot be listed.
        QVERIFY(QDir(b).rmdir(QStringLiteral("Res")));
        writeFile(b + QStringLiteral("/Res"), "not a folder");
        SearchWindow *w = groupFolderWindow();
        for (int run = 0; run < 2; ++run) {
            QVERIFY(search(w, QStringLiteral("слово")));
            // Rows add up over the two runs, 1 and then 2, while the list of skipped items stays
            // at 2: each search replaces the notes of the one before.
            QCOMPARE(rowCount(w->resultView()), run + 1);
            QListWidget *skips = w->skipList();
            QVERIFY(skips->isVisible());
            QCOMPARE(skips->count(), 2);
            // The folder that could not be listed comes ahead of the file that could not be read,
            // although b follows a among the collections.
            QCOMPARE(skips->item(0)->text(), b + QStringLiteral("/Res: файлы данных не просмотрены: часть пути не является папкой"));
            // Compares the beginning alone, as the message may go on with details; the whole text
            // is printed if the check fails.
            QVERIFY2(skips->item(1)->text().startsWith(a + QStringLiteral("/Res/MS2 не просмотрен: Файл слишком велик")),
                     qPrintable(skips->item(1)->text()));
            QCOMPARE(skips->item(1)->toolTip(), skips->item(1)->text());
        }
        press(w->clearButton());
        QVERIFY(w->skipList()->isHidden());
        QCOMPARE(w->skipList()->count(), 0);
    }
};

// The meta-object code is included below because the Q_OBJECT class is defined in this source file
// and not in a header, so that code has to be compiled after it here.
PRAMO_QTEST_MAIN(SearchWindowTest)
#include "tst_search_window.moc"
