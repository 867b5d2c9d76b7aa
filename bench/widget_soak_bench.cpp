// A soak of the windows, not a benchmark of speed: for a given time it runs sessions of a user in
// a hurry. Each session starts the main window over a program folder of its own, then acts at
// random: creates, renames and deletes collections from the list, opens them, creates, renames
// and deletes nodes fast, gives them data and types into it, opens the search, settings, zoom,
// print and other windows, blocks and unblocks the writes of the open collection, and at last
// closes the main window, answering every question at random (the real message boxes, in their
// own event loops). Closes come as the menu's and as the window manager's, now and then a second
// one while the first asks, and the program loses the focus to another now and then. A session
// runs in the program's event loop and ends as the program does, when the main window's close
// goes through. A session whose loop goes on, an event loop that stops moving, or the focus left
// on a deleted widget is reported and the run aborts, so that a core file is left.
// Build it with -DPRAMO_SANITIZE=ON and run it with the exit status and core kept:
//   ulimit -c unlimited; export ASAN_OPTIONS=disable_coredump=0:abort_on_error=1:detect_leaks=0
//   QT_QPA_PLATFORM=offscreen build-san/bench/widget_soak_bench [MINUTES] [SEED]
#include "bench_main.h"
#include "collection_generator.h"

#include "app/main_window.h"
#include "app/program_loop.h"
#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "controls/notice_window.h"
#include "formats/settings_file.h"
#include "model/collection_model.h"
#include "model/document/collection_document.h"
#include "model/settings_store.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/qt/pramo_application.h"
#include "platform/qt/qt_dialogs.h"
#include "store/collection_tree.h"
#include "store/image_pane.h"
#include "store/tree_editor.h"
#include "store/workspace.h"
#include "zoom/zoom_window_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// How long a closed main window may leave the event loop running, and how long the loop may
// stand still, before the run counts as hung.
constexpr qint64 kQuitBoundMs = 10000;
constexpr int kStandstillSeconds = 120;

std::atomic<qint64> g_beat{0};

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Every window the toolkit knows, as a line each, for the report of a hang.
void printWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QWindow *handle = w->windowHandle();
        std::fprintf(stderr, "  %s \"%s\" type %#x visible %d hidden %d modal %d quitOnClose %d parent %s transient %d platform %d\n",
                     w->metaObject()->className(), qPrintable(w->windowTitle()), unsigned(w->windowType()),
                     w->isVisible(), w->isHidden(), w->isModal(), w->testAttribute(Qt::WA_QuitOnClose),
                     w->parentWidget() ? w->parentWidget()->metaObject()->className() : "none",
                     handle && handle->transientParent(), handle && handle->handle());
    }
    if (QWidget *modal = QApplication::activeModalWidget())
        std::fprintf(stderr, "  active modal: %s\n", modal->metaObject()->className());
}

[[noreturn]] void reportHang(const char *what)
{
    std::fprintf(stderr, "widget_soak: HANG: %s\n", what);
    printWindows();
    std::fflush(stderr);
    std::abort();
}

class Soak {
public:
    Soak(int minutes, quint32 seed) : m_random(seed), m_minutes(minutes) {}

    int run();

private:
    void session();
    void act();
    void answer();
    void answerModal(QWidget *modal);
    void count(const char *name) { ++m_counts[QString::fromLatin1(name)]; }
    void checkFocus();
    // With WIDGET_SOAK_TRACE set, every action on stderr as it is done.
    void trace(const QString &what)
    {
        static const bool on = qEnvironmentVariableIsSet("WIDGET_SOAK_TRACE");
        if (on)
            std::fprintf(stderr, "soak: %s\n", qPrintable(what));
    }
    void trackFocus(QWidget *now);
    int pick(int n) { return n > 0 ? int(m_random.bounded(n)) : 0; }
    bool chance(int percent) { return pick(100) < percent; }
    QString randomName();
    void click(ImageButton *button);
    void clickListButton(CollectionListPanel::Button which);

    // The actions, each tried when it applies.
    bool listCreate();
    bool listChoose();
    bool listButton();
    bool treeAdd();
    bool treeRename();
    bool treeSelect();
    bool treeEdit();
    bool setData();
    bool typeText();
    bool barButton();
    bool openWindow();
    bool closeOtherWindow();
    bool menuCommand();
    bool blockWrites();
    bool closeMain();
    void closeByWindowManager();
    bool deactivate();

    QRandomGenerator m_random;
    int m_minutes;
    QtDialogs m_dialogs;
    std::unique_ptr<SettingsFile> m_settings;
    MainWindow *m_window = nullptr;
    QString m_home;
    QString m_picture;
    QStringList m_blocked;
    QPointer<QWidget> m_answering;
    // The widget that has the focus, as last told, and the latest actions: a focus on a widget
    // that is gone shows here before the next focus change reads it.
    QPointer<QWidget> m_focus;
    QWidget *m_focusRaw = nullptr;
    QString m_focusName;
    QStringList m_recent;
    qint64 m_closedAt = 0;
    bool m_inMenuClose = false;
    int m_actionsLeft = 0;
    QMap<QString, qint64> m_counts;
};

QString Soak::randomName()
{
    static const char *const names[] = {"Сборник", "a", "b", "Заметки", "Новый", "с пробелом", "x|y", "../вверх",
                                        "Дом/Работа", "", "Сборник", "ёЁ", "a"};
    QString name = QString::fromUtf8(names[pick(int(std::size(names)))]);
    if (chance(30))
        name += QString::number(pick(5));
    if (chance(3))
        name = QString(300, QLatin1Char('l'));
    return name;
}

// Key by key, as typed; the test library's own typing knows ASCII only.
void typeInto(QWidget *widget, const QString &text)
{
    QPointer<QWidget> guard(widget);
    for (const QChar c : text) {
        if (!guard)
            return;
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(widget, Qt::Key_Return);
        } else if (c.unicode() < 128 && c.isLetterOrNumber()) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            if (guard)
                QApplication::sendEvent(widget, &release);
        }
    }
}

void Soak::click(ImageButton *button)
{
    if (button && button->isVisible() && button->visiblePicture())
        QTest::mouseClick(button->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5));
}

void Soak::clickListButton(CollectionListPanel::Button which) { click(m_window->bars().listPanel->button(which)); }

// The panel's boxes, as the user sees them; no group box without grouping.
QComboBox *groupBoxOf(CollectionListPanel *panel) { return panel->findChild<QComboBox *>(QStringLiteral("group_box")); }
QComboBox *collectionBoxOf(CollectionListPanel *panel)
{
    return panel->findChild<QComboBox *>(QStringLiteral("collection_box"));
}

bool Soak::listCreate()
{
    CollectionListPanel *panel = m_window->bars().listPanel;
    if (!panel->isVisible() || !panel->isBuilt())
        return false;
    // Three at a time, as fast as the buttons take them.
    const int times = chance(50) ? 3 : 1;
    for (int i = 0; i < times; ++i) {
        if (QComboBox *groups = groupBoxOf(panel); groups && chance(60))
            groups->setEditText(chance(50) ? QStringLiteral("Группа") : randomName());
        collectionBoxOf(panel)->setEditText(randomName());
        clickListButton(CollectionListPanel::Button::Create);
        if (!m_window || !panel->isVisible())
            break;
    }
    return true;
}

bool Soak::listChoose()
{
    CollectionListPanel *panel = m_window->bars().listPanel;
    if (!panel->isVisible() || !panel->isBuilt())
        return false;
    QComboBox *box = groupBoxOf(panel) && chance(40) ? groupBoxOf(panel) : collectionBoxOf(panel);
    if (box->count() == 0)
        return false;
    const int i = pick(box->count());
    box->setCurrentIndex(i);
    emit box->activated(i);
    return true;
}

bool Soak::listButton()
{
    CollectionListPanel *panel = m_window->bars().listPanel;
    if (!panel->isVisible() || !panel->isBuilt())
        return false;
    using B = CollectionListPanel::Button;
    const B buttons[] = {B::Open, B::Open, B::Open, B::Rename, B::Delete, B::RenameGroup, B::MoveToGroup};
    clickListButton(buttons[pick(int(std::size(buttons)))]);
    return true;
}

bool Soak::treeAdd()
{
    CollectionTree *tree = m_window->workspace().tree();
    if (!tree || !tree->isVisible())
        return false;
    const int times = 1 + pick(4);
    for (int i = 0; i < times && m_window->workspace().tree(); ++i) {
        const TreeCommand command = chance(50) ? TreeCommand::NewSection : TreeCommand::NewSubsection;
        if (chance(50)) {
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Insert, command == TreeCommand::NewSection ? Qt::NoModifier : Qt::ControlModifier);
        } else {
            tree->menuItem(command)->trigger();
        }
        // The new node is renamed at once now and then, before anything else is drawn.
        if (chance(40) && m_window->workspace().tree())
            treeRename();
    }
    return true;
}

bool Soak::treeSelect()
{
    CollectionTree *tree = m_window->workspace().tree();
    if (!tree || !tree->isVisible())
        return false;
    CollectionModel &model = m_window->workspace().model();
    if (model.sectionCount() == 0)
        return false;
    QModelIndex index = model.index(pick(model.sectionCount()), 0);
    while (model.rowCount(index) > 0 && chance(60)) {
        tree->expand(index);
        index = model.index(pick(model.rowCount(index)), 0, index);
    }
    if (chance(50)) {
        tree->scrollTo(index);
        const QRect rect = tree->visualRect(index);
        if (rect.isValid()) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
            return true;
        }
    }
    tree->setCurrentIndex(index);
    return true;
}

bool Soak::treeRename()
{
    CollectionTree *tree = m_window->workspace().tree();
    if (!tree || !tree->isVisible() || !tree->currentIndex().isValid())
        return false;
    QPointer<CollectionTree> guard(tree);
    if (chance(50)) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F2);
    } else {
        static_cast<QAbstractItemView *>(tree)->edit(tree->currentIndex());
    }
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        if (!e->isHidden())
            editor = e;
    }
    if (!editor)
        return true;
    QPointer<QLineEdit> line(editor);
    line->selectAll();
    const QString name = randomName();
    typeInto(line, name);
    if (!line || !guard)
        return true;
    const int end = pick(5);
    trace(QStringLiteral("rename to \"%1\", then %2").arg(name.left(20)).arg(end));
    switch (end) {
    case 0: QTest::keyClick(line, Qt::Key_Return); break;
    case 1: QTest::keyClick(line, Qt::Key_Escape); break;
    case 2: QTest::keyClick(line, Qt::Key_Tab); break;
    case 3: tree->setCurrentIndex(m_window->workspace().model().index(0, 0)); break;
    default: break; // left open for whatever comes next
    }
    return true;
}

bool Soak::treeEdit()
{
    CollectionTree *tree = m_window->workspace().tree();
    if (!tree || !tree->isVisible())
        return false;
    if (chance(25)) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Z, chance(70) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        return true;
    }
    const TreeCommand commands[] = {TreeCommand::MoveUp, TreeCommand::MoveDown, TreeCommand::Cut, TreeCommand::Paste,
                                    TreeCommand::Delete};
    const TreeCommand command = commands[pick(int(std::size(commands)))];
    if (chance(50) && command == TreeCommand::Delete) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);
    } else {
        tree->menuItem(command)->trigger();
    }
    return true;
}

bool Soak::setData()
{
    const MainWindowBars &b = m_window->bars();
    if (!b.dataKindBox->isEnabled())
        return false;
    b.dataKindBox->setCurrentIndex(pick(3));
    click(b.setDataButton);
    return true;
}

bool Soak::typeText()
{
    QWidget *viewer = m_window->workspace().shownViewer();
    if (!viewer || !viewer->isVisible())
        return false;
    if (qobject_cast<QPlainTextEdit *>(viewer) || qobject_cast<QTextEdit *>(viewer)) {
        viewer->setFocus();
        typeInto(viewer, chance(50) ? QStringLiteral("текст ") : QStringLiteral("x\n"));
        return true;
    }
    if (chance(50))
        click(m_window->bars().loadPictureButton);
    return true;
}

bool Soak::barButton()
{
    const MainWindowBars &b = m_window->bars();
    ImageButton *const buttons[] = {b.saveDataButton, b.saveDataButton, b.exportDataButton, b.fontButton, b.copyButton, b.cutButton,
                                    b.pasteButton, b.undoButton, b.findInTextButton, b.findUpButton, b.findDownButton, b.collectionListButton, b.collectionListButton};
    click(buttons[pick(int(std::size(buttons)))]);
    return true;
}

bool Soak::openWindow()
{
    const MainWindowBars &b = m_window->bars();
    switch (pick(7)) {
    case 0: click(b.searchButton); break;
    case 1: m_window->openSettingsWindow(); break;
    case 2: click(b.printButton); break;
    case 3: click(b.separateViewButton); break;
    case 4: click(b.infoButton); break;
    case 5: m_window->helpMenu()->actions().value(2)->trigger(); break; // about
    default:
        for (ImagePane *pane : m_window->findChildren<ImagePane *>()) {
            if (pane->isVisible() && pane->count() > 0) {
                m_window->zoom().openZoomWindow(*pane, pick(pane->count()));
                break;
            }
        }
        break;
    }
    return true;
}

bool Soak::closeOtherWindow()
{
    QList<QWidget *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_window && w->isVisible() && !w->isModal())
            open << w;
    }
    if (open.isEmpty())
        return false;
    open.at(pick(int(open.size())))->close();
    return true;
}

bool Soak::menuCommand()
{
    // Open, save, save as, new; the dialogs are answered at random.
    const QList<QAction *> actions = m_window->actionsMenu()->actions();
    const int items[] = {0, 1, 1, 2, 3};
    if (QAction *a = actions.value(items[pick(int(std::size(items)))]))
        a->trigger();
    return true;
}

bool Soak::blockWrites()
{
    const CollectionDocument &doc = m_window->workspace().document();
    if (!m_blocked.isEmpty() && chance(50)) {
        // Back as it was: the tree file or Res in its place again.
        const QString path = m_blocked.takeLast();
        QDir(path).removeRecursively();
        QFile::remove(path);
        QFile::rename(path + QStringLiteral(".soak"), path);
        return true;
    }
    if (doc.folder().isEmpty())
        return false;
    // A folder where the tree file was, or a file where Res was: every write there fails.
    const QString path = chance(50) ? doc.treeFilePath() : doc.folder() + QStringLiteral("/Res");
    if (m_blocked.contains(path) || !QFile::rename(path, path + QStringLiteral(".soak")))
        return false;
    if (path.endsWith(QStringLiteral("/Res"))) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    } else {
        QDir().mkpath(path + QStringLiteral("/blocked"));
    }
    m_blocked << path;
    return true;
}

bool Soak::closeMain()
{
    // The menu's "Выход" (a close through the window), or the window manager's close button.
    if (chance(50)) {
        m_inMenuClose = true;
        const bool closed = m_window->close();
        m_inMenuClose = false;
        if (closed && !m_closedAt)
            m_closedAt = nowMs();
    } else {
        closeByWindowManager();
    }
    return true;
}

void Soak::closeByWindowManager()
{
    // As the window system delivers it: not to a window a modal box blocks, unless that window
    // is in the middle of a close of its own (a second click on its close button).
    QPointer<MainWindow> window(m_window);
    if (!window || !window->windowHandle() || (QApplication::activeModalWidget() && !m_inMenuClose))
        return;
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
    if (close.isAccepted() && !m_closedAt)
        m_closedAt = nowMs();
}

bool Soak::deactivate()
{
    // Another program takes the focus: no window of ours is active, and boxes have no owner.
    QApplication::setActiveWindow(nullptr);
    return true;
}

void Soak::act()
{
    g_beat = nowMs();
    if (!m_window || m_closedAt)
        return;
    using Action = bool (Soak::*)();
    struct Weighted {
        const char *name;
        Action action;
        int weight;
    };
    static const Weighted actions[] = {
        {"list create", &Soak::listCreate, 8}, {"list choose", &Soak::listChoose, 8},
        {"list button", &Soak::listButton, 8}, {"tree add", &Soak::treeAdd, 10},
        {"tree rename", &Soak::treeRename, 10}, {"tree select", &Soak::treeSelect, 10},
        {"tree edit", &Soak::treeEdit, 6},       {"set data", &Soak::setData, 6},
        {"type text", &Soak::typeText, 8},       {"bar button", &Soak::barButton, 6},
        {"open window", &Soak::openWindow, 5},   {"close window", &Soak::closeOtherWindow, 3},
        {"menu", &Soak::menuCommand, 2},         {"block writes", &Soak::blockWrites, 2},
        {"deactivate", &Soak::deactivate, 2},
    };
    int total = 0;
    for (const Weighted &a : actions)
        total += a.weight;
    const char *done = nullptr;
    if (--m_actionsLeft <= 0 || chance(1)) {
        closeMain();
        done = "close main window";
    } else {
        int at = pick(total);
        for (const Weighted &a : actions) {
            if (at < a.weight) {
                if ((this->*a.action)())
                    done = a.name;
                break;
            }
            at -= a.weight;
        }
    }
    if (done) {
        count(done);
        trace(QString::fromLatin1(done));
        m_recent << QString::fromLatin1(done);
        if (m_recent.size() > 12)
            m_recent.removeFirst();
    }
    checkFocus();
}

void Soak::trackFocus(QWidget *now)
{
    m_focus = now;
    m_focusRaw = now;
    m_focusName = now ? QString::fromLatin1(now->metaObject()->className()) + QLatin1Char(' ') + now->objectName()
                           + QStringLiteral(" in ") + (now->parentWidget() ? QString::fromLatin1(now->parentWidget()->metaObject()->className()) : QString())
                      : QString();
}

void Soak::checkFocus()
{
    // The application's focus widget is only compared here, never used.
    if (m_focusRaw && !m_focus && QApplication::focusWidget() == m_focusRaw) {
        std::fprintf(stderr, "widget_soak: the focus is on a widget that was deleted: %s; the latest actions: %s\n",
                     qPrintable(m_focusName), qPrintable(m_recent.join(QStringLiteral(", "))));
        std::fflush(stderr);
        std::abort();
    }
}

void Soak::answer()
{
    g_beat = nowMs();
    checkFocus();
    if (m_closedAt && nowMs() - m_closedAt > kQuitBoundMs)
        reportHang("the main window closed, the event loop goes on");
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
        // The program's own notices are answered now and then, as a user would.
        for (NoticeWindow *n : m_window ? m_window->findChildren<NoticeWindow *>() : QList<NoticeWindow *>()) {
            if (n->isVisible() && chance(20))
                n->close();
        }
        return;
    }
    if (m_inMenuClose && chance(5)) {
        count("second close");
        closeByWindowManager();
        return;
    }
    if (chance(30) || m_answering == modal)
        return; // a moment to look at it
    // Answered from a call of its own: an answer may open the next box, and this timer must
    // keep ticking inside that box's loop.
    m_answering = modal;
    QTimer::singleShot(0, modal, [this, modal] {
        m_answering = nullptr;
        answerModal(modal);
    });
}

void Soak::answerModal(QWidget *modal)
{
    count("answer");
    m_recent << QStringLiteral("answer ") + QString::fromLatin1(modal->metaObject()->className());
    trace(m_recent.last());
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        const QList<QAbstractButton *> buttons = box->buttons();
        if (chance(15) || buttons.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else if (chance(10))
            box->close();
        else
            buttons.at(pick(int(buttons.size())))->click();
    } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        input->setTextValue(randomName());
        chance(80) ? input->accept() : input->reject();
    } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
        const QString data = m_settings->path_data;
        const QString choices[] = {data, data + QStringLiteral("/Сборник"), data + QStringLiteral("/Новый"),
                                   data + QStringLiteral("/a/SpisTree.txt"), data + QStringLiteral("/сохранён.txt"),
                                   m_picture, m_home + QStringLiteral("/нет/такого")};
        files->selectFile(choices[pick(int(std::size(choices)))]);
        chance(70) ? static_cast<QDialog *>(files)->accept() : files->reject();
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        chance(60) ? dialog->accept() : dialog->reject();
    } else {
        modal->close();
    }
}

void Soak::session()
{
    QTemporaryDir home;
    m_home = home.path();
    qputenv("PRAMO_HOME", QFile::encodeName(m_home));
    m_settings = std::make_unique<SettingsFile>();
    m_settings->yes_spis = chance(85);
    m_settings->yes_group = chance(30);
    m_settings->save_win = chance(50);
    m_settings->path_data = m_home + QStringLiteral("/data");
    QDir().mkpath(m_settings->path_data);
    saveSettingsFile(*m_settings, settingsFilePath(), nullptr);
    // A collection of every kind of node to open from the list or the menu.
    if (chance(50)) {
        benchgen::Options options;
        options.nodes = 40 + pick(200);
        options.seed = m_random.generate();
        benchgen::collection(m_settings->path_data + QStringLiteral("/a"), options);
    }
    m_picture = m_home + QStringLiteral("/p.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(m_picture);
    m_blocked.clear();
    m_closedAt = 0;
    m_actionsLeft = 20 + pick(600);

    // The list file is there, or the first start's message asks for it.
    if (chance(70))
        QFile(programFilePath(QStringLiteral("SpisS.txt"))).open(QIODevice::WriteOnly);

    // The answers start before the window: its constructor may ask already.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [this] { answer(); });
    answerer.start(5);
    m_window = new MainWindow(*m_settings, m_dialogs);
    m_window->show();
    QTimer actor;
    QObject::connect(&actor, &QTimer::timeout, [this, &actor] {
        act();
        actor.setInterval(chance(70) ? 0 : pick(30));
    });
    actor.start(0);
    const int rc = runProgramLoop(*m_window);
    actor.stop();
    answerer.stop();
    if (rc != 0)
        std::fprintf(stderr, "widget_soak: the event loop ended with %d\n", rc);
    if (m_window->isVisible())
        reportHang("the event loop ended with the main window open");
    delete m_window;
    m_window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            std::fprintf(stderr, "widget_soak: a window outlived the main window:\n");
            printWindows();
            break;
        }
    }
    count("session");
}

int Soak::run()
{
    setDialogs(&m_dialogs);
    QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget *, QWidget *now) { trackFocus(now); });
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            const qint64 beat = g_beat.load();
            if (beat && nowMs() - beat > kStandstillSeconds * 1000) {
                std::fprintf(stderr, "widget_soak: HANG: the event loop stood still for %d s\n", kStandstillSeconds);
                std::fflush(stderr);
                std::abort();
            }
        }
    }).detach();
    QElapsedTimer clock;
    clock.start();
    qint64 nextReport = 60000;
    while (clock.elapsed() < qint64(m_minutes) * 60000) {
        session();
        if (clock.elapsed() >= nextReport) {
            std::printf("minute %lld: %lld sessions\n", clock.elapsed() / 60000, m_counts.value(QStringLiteral("session")));
            std::fflush(stdout);
            nextReport += 60000;
        }
    }
    qint64 actions = 0;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        std::printf("%-18s %lld\n", qPrintable(it.key()), it.value());
        if (it.key() != QStringLiteral("session"))
            actions += it.value();
    }
    std::printf("%lld actions in %lld sessions, %.1f minutes\n", actions, m_counts.value(QStringLiteral("session")),
                double(clock.elapsed()) / 60000);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const BenchProcess process;
    // Collections deleted to the trash go to a trash of the run's own.
    qputenv("HOME", QFile::encodeName(process.home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(process.home.path() + QStringLiteral("/share")));
    QDir().mkpath(process.home.path() + QStringLiteral("/share"));
    // The print window asks a print service that isn't there, at once.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    PramoApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const quint32 seed = argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10)) : 20261221u;
    std::printf("widget_soak: %d minutes, seed %u\n", minutes, seed);
    Soak soak(minutes, seed);
    return soak.run();
}
