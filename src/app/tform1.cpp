/*
 * Builds the main window from the stored settings, lets the user move the boundary between its
 * panes, and stores the sizes at close. The constructor reads the settings, works out the start
 * geometry and lays the bars out in a client area of 320 by 240. The first resize event then
 * carries them to the real size and widens the left pane towards its stored width. From there on
 * eventFilter turns mouse events into boundary moves, while layout_changed notes that the sizes
 * may need storing. closeEvent saves them with the pending changes and can refuse to close.
 */
#include "app/tform1.h"

#include "app/command_handler.h"
#include "catalog/spisbase.h"
#include "controls/anchors.h"
#include "controls/butg.h"
#include "controls/command_dispatch.h"
#include "controls/cpanelbut.h"
#include "controls/picture_table.h"
#include "controls/show_file_error.h"
#include "controls/tform11.h"
#include "model/collection_state.h"
#include "model/settings_store.h"
#include "model/start_geometry.h"
#include "platform/dialogs.h"
#include "platform/qt/screen_metrics.h"
#include "store/collection_commands.h"
#include "store/collection_store.h"
#include "store/node_data.h"
#include "store/tree_editing.h"
#include "texts/texts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>

TForm1 *main_window = nullptr;
CPanelBut *top_bar = nullptr;
CPanelBut *left_pane = nullptr;
CPanelBut *right_pane = nullptr;
CPanelBut *splitter_bar = nullptr;
SpisBase *list_panel = nullptr;
QComboBox *data_kind_box = nullptr;
// Set by an accepted release on the splitter and by resizes after the first. runClosingSteps
// writes the window and pane sizes only when it is true, so the first resize alone causes no write
// at close.
bool layout_changed = false;
// Where the button went down, in the coordinates of the pressed widget, not of the window.
int split_down_x = 0;
int split_down_y = 0;
// Both actions are empty until TForm1's constructor assigns them; calling an empty std::function
// throws std::bad_function_call.
std::function<void()> set_data_action;
std::function<void()> save_data_action;

namespace {
// The bars are laid out for the toolkit's default size of a new window, then carried by their
// anchors to the stored size.
constexpr int kBuildWidth = 320;
constexpr int kBuildHeight = 240;
// A narrower pane would give list_panel a negative width, which the cast to quint16 wraps: 3 - 5
// becomes 65534.
constexpr int kMinPaneRoom = 5;   // list_panel is the pane less 5
// Keeps right_pane's width from going below zero in the same way while the client is still 320
// wide.
constexpr int kRightPaneRoom = 13; // right_pane is the client less the pane, pane_gap and 10
constexpr int kMinDragWidth = 280;
// The sum of left_pane's x of 1, pane_gap and the 15 added in buildBars; a change to right_pane's
// position there has to be made here too.
constexpr int kRightPaneStart = 19; // right_pane's left is left_pane's width plus this
// A stored pane width is restored as far as it leaves the right pane the room a drag leaves the
// left one.
constexpr int kMinRightPaneWidth = kMinDragWidth;

// The x for the next button in a row, 5 to the right of w: a button at 300 that is 40 wide puts
// its neighbour at 345.
int R(const QWidget *w) { return w->x() + w->width() + 5; }
} // namespace

// Bounds the width to 5..307, the range in which the bars fit the build size: 280 stays 280, 400
// becomes 307 and 0 becomes 5. What is cut off at the upper end is made up later by
// applyStoredPaneWidth.
quint16 TForm1::BuildPaneWidth(quint16 panl_width)
{
    return quint16(qBound(kMinPaneRoom, int(panl_width), kBuildWidth - kRightPaneRoom));
}

TForm1::TForm1(QWidget *owner) : QMainWindow(owner)
{
    main_window = this;
    layout_changed = false;
    ResetStore();

    // A nonzero code means the read failed. The error is shown and the window is still built, from
    // whatever settings() then holds.
    if (const int code = ReadSettings(SettingsFilePath()))
        ShowFileError(code, SettingsFilePath());
    ApplyDefaultDataFolder();
    SettingsFile &s = settings();
    // Kept unbounded, because buildBars gets only the bounded width and the first resize needs the
    // full one.
    m_storedPaneWidth = s.panl_width;

    save_data_action = [] { SaveSelectedNodeData(); };
    const ScreenMetrics metrics = ReadScreenMetrics();
    buildMenu();
    set_data_action = SetNodeData;

    StartGeometryInput in;
    in.form_width = s.form_width;
    in.h_form = s.h_form;
    in.yes_mash = s.yes_mash;
    in.edit_up = s.edit_up;
    in.screen_width = metrics.screen_width;
    in.work_area_width = metrics.work_area_width;
    in.work_area_height = metrics.work_area_height;
    in.menu_bar_height = metrics.menu_bar_height;
    const StartGeometry g = ComputeStartGeometry(in);
    // The computed sizes replace the stored ones in memory only; nothing is written to the file
    // here.
    s.form_width = g.form_width;
    s.h_form = g.h_form;

    // fontconfig answers "Arial" with a metric-compatible face; Qt raises no error here.
    setFont(QFont(QStringLiteral("Arial"), 10));

    setWindowTitle(tx(Txt::main_caption));
    setWindowIcon(QIcon(LoadTablePicture(QStringLiteral("icon"))));

    // No pointer is kept: the window is passed as the owner.
    new TForm11(this);

    m_client = new QWidget(this);
    setCentralWidget(m_client);
    // The size has to be set before buildBars, which takes every position from the width and
    // height of m_client.
    m_client->resize(kBuildWidth, kBuildHeight);
    buildBars(BuildPaneWidth(s.panl_width));
    SwitchKindButtons(nullptr); // no data is shown before a collection is opened
    m_commands = std::make_unique<CommandHandler>(this);

    // Comes after the bars are built, since the resize event that follows uses left_pane and the
    // other bars. For a window not yet shown, Qt holds that event back until it is shown.
    resize(g.width, g.height);
    move(g.left, g.top);
}

TForm1::~TForm1()
{
    // Done in the destructor's body, while m_commands still exists; members are destroyed only
    // after the body has ended.
    SetCommandHandler({});
    ResetStore();
    if (main_window == this)
        main_window = nullptr;
}

// The slots look up command_handler() and settings() when an entry is chosen, not when the menu is
// built. That is why the constructor can call this before it creates m_commands, and why a
// name_pdf changed later is still picked up.
void TForm1::buildMenu()
{
    menuActions = menuBar()->addMenu(tx(Txt::menu_actions));
    actOpen = menuActions->addAction(tx(Txt::menu_open));
    actSave = menuActions->addAction(tx(Txt::menu_save));
    actSaveAs = menuActions->addAction(tx(Txt::menu_save_as));
    actNew = menuActions->addAction(tx(Txt::menu_new));
    menuActions->addSeparator();
    actSettings = menuActions->addAction(tx(Txt::menu_settings));
    menuActions->addSeparator();
    actExit = menuActions->addAction(tx(Txt::menu_exit));
    menuHelp = menuBar()->addMenu(tx(Txt::menu_help));
    actShortHelp = menuHelp->addAction(tx(Txt::menu_short_help));
    actDescription = menuHelp->addAction(tx(Txt::menu_description));
    actAbout = menuHelp->addAction(tx(Txt::menu_about));
    connect(actOpen, &QAction::triggered, this, [] { OpenCollectionCommand(); });
    connect(actSave, &QAction::triggered, this, [] { SaveCollectionCommand(false); });
    connect(actSaveAs, &QAction::triggered, this, [] { SaveCollectionCommand(true); });
    connect(actNew, &QAction::triggered, this, [] { NewCollectionCommand(); });
    connect(actExit, &QAction::triggered, this, [] { ExitCommand(); });
    connect(actShortHelp, &QAction::triggered, this,
            [] { command_handler()->openHelpFile(QStringLiteral("Краткое.pdf")); });
    connect(actDescription, &QAction::triggered, this,
            [] { command_handler()->openHelpFile(settings().name_pdf); });
}

// The name serves twice, as the object name and as the last argument of SetupButton, so changing
// one of these strings affects both.
ButG *TForm1::addButton(const char *name, int left, int top, int width, int height, const QString &hint)
{
    auto *b = new ButG(top_bar);
    b->setObjectName(QLatin1String(name));
    b->SetupButton(top_bar, left, top, width, height, QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

// The order matters, because positions are read back from widgets already placed: the panes need
// top_bar's height, the splitter needs left_pane, and the first button of the long row starts at
// right_pane's x. Call it once, with m_client at its build size and panl_width already bounded by
// BuildPaneWidth.
void TForm1::buildBars(quint16 panl_width)
{
    const int W = m_client->width();
    const int H = m_client->height();

    top_bar = new CPanelBut(m_client);
    top_bar->SetupBar(m_client, 1, 1, quint16(W - 2), top_bar_height, QString());
    top_bar->setAutoFillBackground(true);
    QPalette pal = top_bar->palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    top_bar->setPalette(pal);
    SetAnchors(top_bar, AnchorLeft | AnchorTop | AnchorRight);

    left_pane = new CPanelBut(m_client);
    left_pane->SetupBar(m_client, 1, quint16(top_bar->height() + 2), panl_width,
                        quint16(H - top_bar->height() - 1), QString());
    SetAnchors(left_pane, AnchorLeft | AnchorTop | AnchorBottom);

    right_pane = new CPanelBut(m_client);
    right_pane->SetupBar(m_client, quint16(left_pane->x() + left_pane->width() + pane_gap + 15),
                         quint16(top_bar->height() + 2), quint16(W - left_pane->width() - pane_gap - 10),
                         quint16(H - top_bar->height() - 2), QString());
    SetAnchors(right_pane, AnchorAll);
    right_pane->installEventFilter(this);

    splitter_bar = new CPanelBut(m_client);
    splitter_bar->SetupBar(m_client, quint16(left_pane->x() + left_pane->width() + 5), quint16(left_pane->y()),
                           pane_gap + 2, quint16(left_pane->height()), QString());
    splitter_bar->setCursor(Qt::SplitHCursor);
    splitter_bar->installEventFilter(this);

    splitter_grip = new QLabel(splitter_bar);
    // Centres the grip, which is 30 high: on a bar 180 high it starts at 75 and ends at 105.
    splitter_grip->setGeometry(1, splitter_bar->height() / 2 - 15, 6, 30);
    splitter_grip->setScaledContents(true);
    splitter_grip->setAttribute(Qt::WA_TranslucentBackground);
    splitter_grip->setPixmap(LoadTablePicture(QStringLiteral("split")));
    splitter_grip->setCursor(Qt::SplitHCursor);
    // The grip covers part of the bar and receives the mouse there itself, so it needs the filter
    // as well as the bar.
    splitter_grip->installEventFilter(this);

    list_panel = new SpisBase(left_pane);
    list_panel->SetupBar(left_pane, 1, 1, quint16(left_pane->width() - 5), quint16(left_pane->height() - 5),
                         QString());
    list_panel->setFrameShape(QFrame::Panel);
    list_panel->setFrameShadow(QFrame::Sunken);
    SetAnchors(list_panel, AnchorAll);
    connect(list_panel, &SpisBase::surfaceClicked, this, [] {
        if (CollectionState::instance().current_collection_path.isEmpty())
            dialogs().message(tx(Txt::create_or_open_collection));
    });

    kind_frame = new QFrame(top_bar);
    kind_frame->setFrameShape(QFrame::Box);
    kind_frame->setFrameShadow(QFrame::Sunken);
    kind_frame->setGeometry(3, button_top, 158, 35);

    set_data = addButton("SET_DATA", kind_frame->x() + 2, kind_frame->y() + 4, 27, 27, tx(Txt::hint_set_data));
    set_data->setEnabled(false);
    set_data->ShowDisabled(true);
    write_dat = addButton("WRITE_DAT", right_pane->x(), 8, 40, 40, tx(Txt::hint_write_dat));
    write_dat_out = addButton("WRITE_DAT_OUT", R(write_dat), 8, 40, 40, tx(Txt::hint_write_dat_out));
    win_show = addButton("WIN_SHOW", R(write_dat_out), 8, 40, 40, tx(Txt::hint_win_show));
    info_dat = addButton("INFO_DAT", R(win_show), 8, 40, 40, tx(Txt::hint_info_dat));
    font_text = addButton("FONT_TEXT", R(info_dat), 8, 40, 40, tx(Txt::hint_font_text));
    copy_text = addButton("COPY_TEXT", R(font_text), 8, 40, 40, tx(Txt::hint_copy_text));
    cut_text = addButton("CUT_TEXT", R(copy_text), 8, 40, 40, tx(Txt::hint_cut_text));
    paste_text = addButton("PASTE_TEXT", R(cut_text), 8, 40, 40, tx(Txt::hint_paste_text));
    undo_text = addButton("UNDO_TEXT", R(paste_text), 8, 40, 40, tx(Txt::hint_undo_text));
    print = addButton("PRINT", R(undo_text), 8, 40, 40, tx(Txt::hint_print));
    findt = addButton("FINDT", R(print), 8, 40, 40, tx(Txt::hint_findt));
    findt->hide();
    // findup and findc are half as high as the other buttons and share one place: findup covers 8
    // to 28, findc starts at 28.
    findup = addButton("FINDUP", R(findt), 8, 40, 20, tx(Txt::hint_findup));
    findup->hide();
    findc = addButton("FINDC", findup->x(), findup->y() + findup->height(), 40, 20, tx(Txt::hint_findc));
    findc->hide();
    // Takes the same place as copy_text, right after font_text, so the two must not be shown
    // together.
    load_im = addButton("LOAD_IM", R(font_text), 8, 40, 40, tx(Txt::hint_load_im));
    load_im->hide();

    data_kind_box = new QComboBox(top_bar);
    data_kind_box->setGeometry(set_data->x() + set_data->width() + 4, set_data->y(), 120, 20);
    data_kind_box->addItems({tx(Txt::kind_plain), tx(Txt::kind_rich), tx(Txt::kind_image)});
    data_kind_box->setPlaceholderText(tx(Txt::hint_data_kind));
    // Adding items to an empty box can select the first one, so the choice is cleared afterwards.
    // The signal is connected only below, which keeps this setup from reaching onDataKindChanged.
    data_kind_box->setCurrentIndex(-1);
    data_kind_box->setToolTip(tx(Txt::hint_data_kind));
    data_kind_box->setEnabled(false);
    connect(data_kind_box, &QComboBox::currentIndexChanged, this, &TForm1::onDataKindChanged);

    find = addButton("FIND", data_kind_box->x() + data_kind_box->width() + 8, data_kind_box->y(), 27, 27,
                     tx(Txt::hint_find));
    op_sp = addButton("OP_SP", find->x() + find->width() + 8, find->y(), 27, 27, tx(Txt::hint_op_sp));
    op_sp->hide();
}

void TForm1::applyStoredPaneWidth()
{
    // A remembered pane wider than the build width allows is restored once the window is at its
    // final size. The client already has that size, but its anchored bars still stand as built
    // until its own resize event: they are placed first, so that the move is taken from there.
    ApplyAnchors(m_client);
    // Leaves right_pane at least 280: a client 1000 wide allows up to 1000 - 19 - 280 = 701. With
    // 400 stored and 307 built, d is -93 and the left pane grows by 93.
    const int wanted = qMin(int(m_storedPaneWidth), m_client->width() - kRightPaneStart - kMinRightPaneWidth);
    const int d = left_pane->width() - wanted;
    // Only widening is done here. A stored width that was built as it stands gives 0, and a client
    // too small for the wanted width gives a positive d; both leave the pane as built.
    if (d < 0)
        movePaneBoundary(d);
}

// Runs when the index changes; enabling or disabling the box does not call it by itself.
void TForm1::onDataKindChanged(int index)
{
    // SET_DATA is offered once a kind is chosen for a node that may take one.
    const bool ready = data_kind_box->isEnabled() && index >= 0;
    set_data->setEnabled(ready);
    set_data->ShowDisabled(!ready);
}

// A positive d moves the boundary to the left, a negative one to the right. With d = 20 the left
// pane loses 20 and the right pane starts 20 earlier and gains 20, so its right edge stays put. No
// limits are checked here; both callers do that first.
void TForm1::movePaneBoundary(int d)
{
    SetBounds(left_pane, left_pane->x(), left_pane->y(), left_pane->width() - d, left_pane->height());
    SetBounds(right_pane, right_pane->x() - d, right_pane->y(), right_pane->width() + d, right_pane->height());
    SetBounds(splitter_bar, splitter_bar->x() - d, splitter_bar->y(), splitter_bar->width(), splitter_bar->height());
    left_pane->update();
    right_pane->update();
    splitter_bar->update();
}

void TForm1::splitterPressed(QObject *, const QPoint &pos)
{
    // The split cursor is shown for the drag only: set on the whole window it would stay over
    // every control afterwards.
    setCursor(Qt::SplitHCursor);
    m_dragging = true;
    split_down_x = pos.x();
    split_down_y = pos.y();
}

void TForm1::splitterReleased(const QPoint &pos)
{
    // The bar stays still during the drag, so two positions local to the same widget give the
    // distance moved. A drag of 50 to the right gives -50.
    const int d = split_down_x - pos.x();
    // A drag that fails the test is dropped whole, not shortened to the limit. From 300, 19 to the
    // left is accepted (281) and 20 is not (280). A pane restored at 200 moves only when dragged
    // more than 80 to the right.
    if (left_pane->width() - d > kMinDragWidth) {
        movePaneBoundary(d);
        layout_changed = true;
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const bool onSplitter = watched == splitter_bar || watched == splitter_grip;
    if (event->type() == QEvent::MouseButtonPress && (onSplitter || watched == right_pane)) {
        splitterPressed(watched, static_cast<QMouseEvent *>(event)->position().toPoint());
        // Presses on the splitter end here, while those on right_pane go on to the pane itself.
        return onSplitter;
    }
    if (event->type() == QEvent::MouseButtonRelease && (onSplitter || watched == right_pane)) {
        if (m_dragging) {
            unsetCursor();
            m_dragging = false;
        }
        // A release on right_pane only takes the split cursor off again; the boundary moves for
        // the bar and its grip alone.
        if (onSplitter) {
            splitterReleased(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The first resize comes from the window taking its start size, so it restores the pane and
    // does not count as a change. Later ones do.
    if (m_firstResize && !layout_changed) {
        layout_changed = true;
    } else if (!m_firstResize) {
        m_firstResize = true;
        applyStoredPaneWidth();
    }
    // buildBars gives splitter_bar no anchors, so its x is worked out again from left_pane, with
    // the same 5 as there.
    if (splitter_bar)
        splitter_bar->move(left_pane->x() + left_pane->width() + 5, splitter_bar->y());
}

bool TForm1::runClosingSteps()
{
    SettingsFile &s = settings();
    bool saved = true;
    if (s.save_win && layout_changed) {
        // The fields are quint16, and a bare cast would wrap: 65540 would be stored as 4.
        s.h_form = quint16(qBound(0, height(), 65535));
        s.form_width = quint16(qBound(0, width(), 65535));
        s.panl_width = quint16(qBound(0, left_pane->width(), 65535));
        if (const int code = SaveSettings(SettingsFilePath(), nullptr)) {
            ShowFileError(code, SettingsFilePath());
            saved = false;
        }
    }
    // SavePendingChanges stands first so that it runs even after the settings could not be
    // written; with the operands swapped, && would skip it.
    saved = SavePendingChanges() && saved;
    // After a failure the user may stay and save the collection elsewhere; nothing is dropped.
    return saved || ConfirmDropUnsaved();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (runClosingSteps())
        event->accept();
    else
        event->ignore();
}
