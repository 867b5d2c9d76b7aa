/*
 * Starts the main window under QtTest and checks the title, menus, font and control geometry, then
 * how splitter drags, resizes and closing act on the layout. A test gets its window from
 * settings() plus the settings file on disk, drives it with synthetic mouse events and reads the
 * state back through shared accessors such as bars(), workspace() and mainWindow(). Dialogs go to
 * a scripted object that init() installs. The settings file outlives a window, so tests about
 * restarts write or remove it themselves, before the next window is built.
 */
#include "qtest_main.h"

#include "helpers/test_window.h"
#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "controls/button_bar.h"
#include "controls/notice_window.h"
#include "model/settings_store.h"
#include "platform/qt/screen_metrics.h"
#include "platform/scripted_dialogs.h"
#include "helpers/store_fixture.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QSignalSpy>
#include <memory>

class MainWindowTest : public QObject {
    Q_OBJECT

    ScriptedDialogs m_dialogs;

    // Resets the global settings before the window is built, so values left by an earlier test do
    // not leak in; what the settings file holds is read during the start. The caller owns the
    // window, and dropping the pointer destroys it.
    std::unique_ptr<MainWindow> makeWindow(const SettingsFile &start = {})
    {
        settings() = start;
        auto w = makeMainWindow(m_dialogs);
        w->show();
        // QVERIFY expands to a plain return, which a function with a return value cannot use, so a
        // window that is not exposed only gives a warning.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Both panes and the shown editor fill the client of the given size.
    static void expectPanes(MainWindow *w, QSize client, int left, int right)
    {
        // The numbers below derive from the client size, so it is checked first. For 880 wide and
        // left 300 the right pane starts at 319 and is 567 wide: it ends at 886, 6 beyond the
        // client.
        QCOMPARE(w->client()->size(), client);
        // The top bar covers y 1 to 58 and the panes start at 60, so that is what they lose of the
        // client's height.
        const int room = client.height() - 60;
        QCOMPARE(bars().leftPane->geometry(), QRect(1, 60, left, room + 1));
        QCOMPARE(bars().rightPane->geometry(), QRect(left + 19, 60, right, room));
        QCOMPARE(bars().listPanel->isVisible() ? bars().listPanel->size() : collectionTree()->size(),
                 bars().listPanel->isVisible() ? QSize(left - 5, room - 4) : QSize(left - 1, room - 9));
        QCOMPARE(bars().splitterBar->x(), left + 6);
        // With no plain text shown there is no editor to measure, so a test that wants this check
        // opens a text node first.
        if (workspace().plainViewer() && workspace().plainViewer()->isVisible())
            QCOMPARE(workspace().plainViewer()->geometry(), QRect(1, 1, right - 10, room - 10));
    }

private slots:
    // QtTest calls init() and cleanup() around each test function and each data row, so the
    // messages of one row do not reach the next. Windows are locals of the tests and are gone
    // before cleanup() runs.
    void init() { setDialogs(&m_dialogs); m_dialogs.clear(); }
    void cleanup() { setDialogs(nullptr); }

    void defaultWindow()
    {
        auto w = makeWindow();
        QCOMPARE(shownTitle(w.get()), QStringLiteral("Данные \u2014 Pramo#"));
        QCOMPARE(w->size(), QSize(880, 550));
        // Menus are compared as lists of texts with a dash for a separator, so order and grouping
        // count too. Hidden actions are listed as well, since visibility is not looked at here.
        const auto itemsOf = [](const QMenu *menu) {
            QStringList items;
            for (QAction *a : menu->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return items;
        };
        const QList<QAction *> menus = w->menuBar()->actions();
        // A failed QCOMPARE returns, so the at() calls below stay within the list.
        QCOMPARE(menus.size(), 5);
        QCOMPARE(menus.at(0)->menu(), w->actionsMenu());
        QCOMPARE(menus.at(1)->menu(), w->editMenu());
        QCOMPARE(menus.at(2)->menu(), w->dataMenu());
        QCOMPARE(menus.at(3)->menu(), w->searchMenu());
        QCOMPARE(menus.at(4)->menu(), w->helpMenu());
        QCOMPARE(w->actionsMenu()->title(), QStringLiteral("Действия"));
        QCOMPARE(w->editMenu()->title(), QStringLiteral("Правка"));
        QCOMPARE(w->dataMenu()->title(), QStringLiteral("Данные"));
        QCOMPARE(w->searchMenu()->title(), QStringLiteral("Поиск"));
        QCOMPARE(w->helpMenu()->title(), QStringLiteral("Помощь"));
        // The bar's commands are in the menus too; OP_SP only where there is a list to go back to.
        QCOMPARE(itemsOf(w->actionsMenu()),
                 (QStringList{"Открыть сборник", "Сохранить сборник", "Сохранить сборник(как)", "Новый сборник",
                              "Панель выбора сборника", "-", "Настройка", "Две версии файлов", "-",
                              "Экспорт сборника…", "Импорт…", "-", "Выйти"}));
        QVERIFY(!w->actions().action(Command::CollectionList)->isVisible());
        QCOMPARE(itemsOf(w->editMenu()), (QStringList{"Отменить", "Повторить", "-", "Копировать текст",
                                                     "Вырезать текст", "Вставить текст", "Отменить в тексте", "-",
                                                     "Шрифт"}));
        QCOMPARE(itemsOf(w->dataMenu()),
                 (QStringList{"Установить данные узла", "Записать данные", "Записать данные во внешний объект",
                              "Загрузить рисунок", "-", "Показать в отдельном окне", "Показать сведения", "Печать"}));
        QCOMPARE(itemsOf(w->searchMenu()), (QStringList{"Панель поиска в сборнике", "-", "Поиск в текущем тексте",
                                                       "Вверх по тексту", "Вниз по тексту"}));
        QCOMPARE(itemsOf(w->helpMenu()), (QStringList{"Краткая справка", "Описание", "Об авторе", "Пример сборника"}));
        QVERIFY(m_dialogs.messages().isEmpty()); // every picture was found
    }

    void fontResolves()
    {
        auto w = makeWindow();
        // QFontInfo describes the font the system actually found, not the one requested, so the
        // size of 10 is the one in use.
        const QFontInfo info(w->font());
        QVERIFY(!info.family().isEmpty());
        QCOMPARE(info.pointSize(), 10);
        QCOMPARE((&mainWindow()->notice())->font(), w->font());
    }

    // Pins the layout of a fresh 880 by 550 window. The left pane is 280 wide from x 1, the
    // splitter follows 5 pixels after it at 286, and the right pane starts at 299 and ends at 886.
    void geometryWithDefaults()
    {
        auto w = makeWindow();
        QCOMPARE(bars().topBar->geometry(), QRect(1, 1, 878, 58));
        QCOMPARE(bars().leftPane->geometry(), QRect(1, 60, 280, bars().leftPane->height()));
        QCOMPARE(bars().rightPane->x(), 299);
        QCOMPARE(bars().rightPane->x() + bars().rightPane->width(), w->client()->width() + 6);
        QCOMPARE(bars().splitterBar->geometry(), QRect(286, 60, 5, 181));
        QCOMPARE(w->bars().splitterGrip->geometry(), QRect(1, 75, 6, 30));
        QCOMPARE(bars().listPanel->geometry(), QRect(1, 1, 275, bars().leftPane->height() - 5));
        QCOMPARE(w->bars().saveDataButton->pos(), QPoint(299, 8));
        QCOMPARE(w->bars().exportDataButton->pos(), QPoint(344, 8));
        QCOMPARE(w->bars().findDownButton->pos(), QPoint(w->bars().findUpButton->x(), 28));
        QCOMPARE(w->bars().loadPictureButton->pos(), w->bars().copyButton->pos());
        QCOMPARE(bars().dataKindBox->geometry(), QRect(36, 12, 120, 20));
        QCOMPARE(w->bars().searchButton->pos(), QPoint(164, 12));
        QCOMPARE(w->bars().collectionListButton->pos(), QPoint(199, 12));
        QVERIFY(!w->bars().setDataButton->isEnabled());
        QCOMPARE(w->bars().setDataButton->shownState(), ImageButton::State::Disabled);
        // isHidden() tells whether the widget itself was hidden, whatever its parents do, unlike
        // isVisible().
        QVERIFY(w->bars().findInTextButton->isHidden() && w->bars().findUpButton->isHidden() && w->bars().findDownButton->isHidden());
        QVERIFY(w->bars().loadPictureButton->isHidden() && w->bars().collectionListButton->isHidden());
        QVERIFY(!w->bars().printButton->isHidden());
    }

    void paneDrag_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("left 10 refused") << -10 << 280;
        QTest::newRow("right 10") << 10 << 290;
        QTest::newRow("exactly 280 refused") << 0 << 280;
        // From 281 a drag of one to the left would leave 280: refused; tested below.
    }

    // The drag is a press and a release with no move between them, so the new width follows from
    // the two positions alone. From 280, a drag of -10 would give 270 and is refused, while 10
    // gives 290.
    void paneDrag()
    {
        QFETCH(int, dx);
        QFETCH(int, expectedWidth);
        auto w = makeWindow();
        const int rightLeft = bars().rightPane->x();
        const int rightWidth = bars().rightPane->width();
        const QPoint down(2, 100);
        QTest::mousePress(bars().splitterBar, Qt::LeftButton, {}, down);
        QTest::mouseRelease(bars().splitterBar, Qt::LeftButton, {}, down + QPoint(dx, 0));
        QCOMPARE(bars().leftPane->width(), expectedWidth);
        // What the left pane gains the right one loses: after a drag of 10 the right pane starts
        // at 309 and is 10 narrower. A refused drag leaves moved at 0, and the layout must not
        // count as changed.
        const int moved = expectedWidth - 280;
        QCOMPARE(bars().rightPane->x(), rightLeft + moved);
        QCOMPARE(bars().rightPane->width(), rightWidth - moved);
        QCOMPARE(bars().splitterBar->x(), 286 + moved);
        QCOMPARE(mainWindow()->layoutChanged(), moved != 0);
        QCOMPARE(w->bars().saveDataButton->x(), 299); // the buttons stay
    }

    // The grip takes a drag with the right button: one pixel to the right gives 281. One pixel
    // back would give 280, and the drag is refused, so the width stays 281.
    void paneDragBoundary()
    {
        auto w = makeWindow();
        QTest::mousePress(w->bars().splitterGrip, Qt::RightButton, {}, QPoint(3, 3));
        QTest::mouseRelease(w->bars().splitterGrip, Qt::RightButton, {}, QPoint(4, 3));
        QCOMPARE(bars().leftPane->width(), 281);
        QTest::mousePress(bars().splitterBar, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(bars().splitterBar, Qt::LeftButton, {}, QPoint(2, 3));
        QCOMPARE(bars().leftPane->width(), 281);
    }

    // Showing a window brings a first resize that is no change by the user. If it counted, closing
    // an untouched window could already write the layout.
    void resizeSetsLayoutChangedAfterTheFirst()
    {
        auto w = makeWindow();
        QVERIFY(w->firstResizeSeen());
        QVERIFY(!mainWindow()->layoutChanged());
        w->resize(900, 600);
        QTRY_VERIFY(mainWindow()->layoutChanged());
        QCOMPARE(bars().splitterBar->x(), bars().leftPane->x() + bars().leftPane->width() + 5);
        QCOMPARE(bars().rightPane->x() + bars().rightPane->width(), w->client()->width() + 6);
    }

    // A stored pane width is restored at start as far as it leaves the right pane its room.
    // The numbers follow the layout: the right pane starts 19 pixels after the left pane ends
    // and reaches 6 beyond the client; the left pane is one pixel taller than the room under the
    // top bar, the right pane as tall as that room; an editor is its pane less 10 each way.
    void restartWithStoredPaneWidth_data()
    {
        // A stored width is limited by the window: 2000 at 880 wide becomes 581, which is 880 less
        // 19 less 280 for the right pane. The 581 stays when the window grows to 1000, and the
        // right pane takes the whole gain, from 286 to 406.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right880");
        QTest::addColumn<int>("right1000");
        QTest::newRow("300") << 300 << 300 << 567 << 687;
        QTest::newRow("308, the first beyond the build width") << 308 << 308 << 559 << 679;
        QTest::newRow("400") << 400 << 400 << 467 << 587;
        QTest::newRow("2000, wider than the window") << 2000 << 581 << 286 << 406;
        QTest::newRow("2, too narrow") << 2 << 5 << 862 << 982;
    }

    void restartWithStoredPaneWidth()
    {
        QFETCH(int, stored);
        QFETCH(int, left);
        QFETCH(int, right880);
        QFETCH(int, right1000);
        const QString sett = settingsFilePath();
        // The file must exist before the fixture starts its window. The fields are height, width
        // and pane width, in that order.
        writeFile(sett, QStringLiteral("save_win|550`880`%1`|\r\n").arg(stored).toUtf8());
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Текст|1|\r\n"));
        f.select(QStringLiteral("0/0"));
        bars().dataKindBox->setCurrentIndex(0);
        setNodeData();
        // Removed before the checks, since a failed check returns and would leave the file for
        // later tests.
        QFile::remove(sett);
        MainWindow *w = f.window.get();
        QVERIFY(workspace().plainViewer() && workspace().plainViewer()->isVisible());
        QVERIFY(!mainWindow()->layoutChanged());

        QCOMPARE(w->size(), QSize(880, 550));
        const int menu = w->menuBar()->height();
        QVERIFY(menu > 0);
        expectPanes(w, QSize(880, 550 - menu), left, right880);
        // A failure inside expectPanes() returns from that helper but not from this function, so
        // it has to be asked for.
        if (QTest::currentTestFailed())
            return;

        w->resize(1000, 700);
        QTRY_COMPARE(w->client()->size(), QSize(1000, 700 - menu));
        expectPanes(w, QSize(1000, 700 - menu), left, right1000);
    }

    // The reported case: a drag to the right by 40, closed and started again.
    void draggedPaneWidthSurvivesARestart()
    {
        const QString sett = settingsFilePath();
        QFile::remove(sett);
        SettingsFile start;
        start.save_win = true;
        auto w = makeWindow(start);
        QTest::mousePress(bars().splitterBar, Qt::LeftButton, {}, QPoint(2, 50));
        QTest::mouseRelease(bars().splitterBar, Qt::LeftButton, {}, QPoint(42, 50));
        w->close();
        // The first window is destroyed before the second starts, and makeWindow() resets the
        // settings, so a width of 320 has to come from the file: 280 plus the drag of 40, while
        // the right pane goes from 587 to 547.
        w.reset();
        QVERIFY(QFile::exists(sett));
        w = makeWindow();
        QFile::remove(sett);
        expectPanes(w.get(), QSize(880, 550 - w->menuBar()->height()), 320, 547);
    }

    // Sizes in the settings file that no window can be shown with: the window is bounded to the
    // screen's work area and to what the layout needs, and the file keeps its values until the
    // layout changes.
    void storedSizeTheWindowCannotHave_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("smallest");
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("drag");
        // The narrowest pane the bars are built with, beside the smallest window of 580.
        QTest::newRow("0`0`0") << QByteArray("0`0`0") << true << 5 << 562 << 300;
        // The widest pane that leaves the right pane 280 in a window 1916 wide, whose frame fills
        // a work area 1920 wide.
        QTest::newRow("65535`65535`65535") << QByteArray("65535`65535`65535") << false << 1617 << 286 << -10;
    }

    void storedSizeTheWindowCannotHave()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, smallest);
        QFETCH(int, pane);
        QFETCH(int, right);
        QFETCH(int, drag);
        const QString sett = settingsFilePath();
        const QByteArray file = "save_win|" + stored + "`|\r\n";
        writeFile(sett, file);
        settings() = SettingsFile();
        auto w = makeMainWindow(m_dialogs);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QSize work = w->screen()->availableGeometry().size();
        // The expected numbers hold for this work area, so another screen size fails here rather
        // than in the geometry below.
        QCOMPARE(work, QSize(1920, 1080));
        // The smallest client is 240 under the menu bar height the start measured; the largest
        // window's frame fills the work area.
        const QSize frame = w->frameGeometry().size() - w->size();
        const QSize expected = smallest ? QSize(580, readScreenMetrics().menu_bar_height + 240) : work - frame;
        QCOMPARE(w->size(), expected);
        expectPanes(w.get(), QSize(expected.width(), expected.height() - w->menuBar()->height()), pane, right);

        // Closed unchanged, the file is left alone.
        w->close();
        QCOMPARE(readFile(sett), file);

        // After a drag the window's own size is written.
        w = makeMainWindow(m_dialogs);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(bars().leftPane->width(), pane);
        QTest::mousePress(bars().splitterBar, Qt::LeftButton, {}, QPoint(2, 50));
        QTest::mouseRelease(bars().splitterBar, Qt::LeftButton, {}, QPoint(2 + drag, 50));
        QCOMPARE(bars().leftPane->width(), pane + drag);
        w->close();
        const QByteArray written = readFile(sett);
        QFile::remove(sett);
        QVERIFY2(written.startsWith(QStringLiteral("save_win|%1`%2`%3`|")
                                        .arg(expected.height())
                                        .arg(expected.width())
                                        .arg(pane + drag)
                                        .toUtf8()),
                 written.constData());
    }

    // A write needs both save_win and a changed layout; with either one missing, no file appears
    // at all.
    void closingWritesTheLayoutOnlyWhenItChanged_data()
    {
        QTest::addColumn<bool>("saveWin");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<bool>("written");
        QTest::newRow("remembered and dragged") << true << true << true;
        QTest::newRow("remembered, unchanged") << true << false << false;
        QTest::newRow("not remembered, dragged") << false << true << false;
    }

    void closingWritesTheLayoutOnlyWhenItChanged()
    {
        QFETCH(bool, saveWin);
        QFETCH(bool, drag);
        QFETCH(bool, written);
        const QString sett = settingsFilePath();
        QFile::remove(sett);
        SettingsFile start;
        start.save_win = saveWin;
        auto w = makeWindow(start);
        if (drag) {
            QTest::mousePress(bars().splitterBar, Qt::LeftButton, {}, QPoint(2, 50));
            QTest::mouseRelease(bars().splitterBar, Qt::LeftButton, {}, QPoint(22, 50));
        }
        w->close();
        QCOMPARE(QFile::exists(sett), written);
        if (written) {
            QFile f(sett);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The drag of 20 turns 280 into 300. The comparison is byte for byte, down to the two
            // carriage returns before each line feed; path_data is taken from the live settings
            // because its value is not fixed here.
            QCOMPARE(f.readAll(), QByteArray("save_win|550`880`300`|\r\r\npath_data|") + settings().path_data.toUtf8()
                                      + "|\r\r\nname_pdf|Описание.pdf|\r\r\n");
        }
        QFile::remove(sett);
    }

    // No collection is open, so the box is enabled by hand. Index -1 means no choice: QComboBox
    // then shows its placeholder, and the set button stays disabled until a kind is picked.
    void dataKindEnablesSetData()
    {
        auto w = makeWindow();
        bars().dataKindBox->setEnabled(true);
        bars().dataKindBox->setCurrentIndex(-1);
        QVERIFY(!w->bars().setDataButton->isEnabled());
        bars().dataKindBox->setCurrentIndex(1);
        QVERIFY(w->bars().setDataButton->isEnabled());
        QCOMPARE(bars().dataKindBox->itemText(0), QStringLiteral("Простой текст"));
        QCOMPARE(bars().dataKindBox->placeholderText(), QStringLiteral("Тип данных"));
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output is included below, after the class is
// complete.
PRAMO_QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
