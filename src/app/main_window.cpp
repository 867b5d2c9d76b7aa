#include "app/main_window.h"

#include "app/closing_steps.h"
#include "app/command_handler.h"
#include "app/exchange_commands.h"
#include "app/example_notebook.h"
#include "app/pane_splitter.h"
#include "collection_list/collection_list_panel.h"
#include "conflicts_window/conflict_tracker.h"
#include "conflicts_window/conflicts_window.h"
#include "controls/image_button.h"
#include "controls/button_bar.h"
#include "controls/picture_table.h"
#include "controls/notice_window.h"
#include "help/help_documents.h"
#include "model/collection_list_model.h"
#include "model/document/collection_document.h"
#include "model/settings_store.h"
#include "model/start_geometry.h"
#include "platform/dialogs.h"
#include "platform/qt/screen_metrics.h"
#include "settings_window/settings_window.h"
#include "store/collection_commands.h"
#include "store/node_data_commands.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"
#include "views/about_window.h"
#include "zoom/zoom_window_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace {
// The bars are laid out for the toolkit's default size of a new window, then carried by their
// anchors to the stored size.
constexpr int kBuildWidth = 320;
constexpr int kBuildHeight = 240;
constexpr int kMinPaneRoom = 5;    // list_panel is the pane less 5
constexpr int kRightPaneRoom = 13; // right_pane is the client less the pane, pane_gap and 10

void setButtonEnabled(ImageButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->showDisabled(!enabled);
}
} // namespace

quint16 MainWindow::buildPaneWidth(quint16 panl_width)
{
    return quint16(qBound(kMinPaneRoom, int(panl_width), kBuildWidth - kRightPaneRoom));
}

MainWindow::MainWindow(SettingsFile &settings, Dialogs &dialogs, QWidget *owner)
    : QMainWindow(owner), m_settings(settings), m_dialogs(dialogs)
{
    const int settingsError = readSettingsFile(m_settings, settingsFilePath());
    applyDefaultDataFolder(m_settings);
    SettingsFile &s = m_settings;
    m_storedPaneWidth = s.panl_width;

    const ScreenMetrics metrics = readScreenMetrics();
    buildMenu();

    StartGeometryInput in;
    in.form_width = s.form_width;
    in.h_form = s.h_form;
    in.yes_mash = s.yes_mash;
    in.edit_up = s.edit_up;
    in.screen_width = metrics.screen_width;
    in.work_area_width = metrics.work_area_width;
    in.work_area_height = metrics.work_area_height;
    in.menu_bar_height = metrics.menu_bar_height;
    in.screen_left = metrics.screen_left;
    in.work_area_left = metrics.work_area_left;
    in.work_area_top = metrics.work_area_top;
    // The frame counts: a window whose title bar or menu lies above the work area cannot be reached.
    const QMargins frame = windowFrameMargins(*this);
    in.frame_left = frame.left();
    in.frame_top = frame.top();
    in.frame_right = frame.right();
    in.frame_bottom = frame.bottom();
    // The scaled size is only shown: a save keeps the stored one until the user resizes.
    const StartGeometry g = computeStartGeometry(in);

    // fontconfig answers "Arial" with a metric-compatible face; Qt raises no error here.
    setFont(QFont(QStringLiteral("Arial"), 10));

    setCollectionTitle(tx(Txt::main_caption));
    setWindowIcon(QIcon(loadTablePicture(QStringLiteral("icon"))));

    m_notice = new NoticeWindow(this);

    m_client = new QWidget(this);
    setCentralWidget(m_client);
    m_client->resize(kBuildWidth, kBuildHeight);
    m_bars = MainWindowBars::build(m_client, buildPaneWidth(s.panl_width));
    m_splitter = new PaneSplitter(this, m_client, m_bars, this);
    connect(m_splitter, &PaneSplitter::boundaryMoved, this, [this] { m_layoutChanged = true; });
    connect(m_bars.dataKindBox, &QComboBox::currentIndexChanged, this, &MainWindow::onDataKindChanged);

    m_document = std::make_unique<CollectionDocument>();
    m_workspace = std::make_unique<Workspace>(*m_document, m_settings, m_dialogs, *m_notice);
    m_workspace->setPanes(m_bars.leftPane, m_bars.rightPane);
    m_collections = std::make_unique<CollectionCommands>(*m_workspace);
    m_dataCommands = std::make_unique<NodeDataCommands>(*m_workspace);
    m_conflicts = std::make_unique<ConflictTracker>(*m_workspace);
    // Said without taking the focus; its button opens the list.
    connect(m_conflicts.get(), &ConflictTracker::copiesFound, this, [this](int count) {
        m_notice->showNotice(tx(Txt::conflicts_found).arg(count), tx(Txt::warning_title), true, QString(), false);
        const QMetaObject::Connection yes = connect(m_notice->yesButton(), &QPushButton::clicked, this,
                                                    &MainWindow::openConflictsWindow, Qt::SingleShotConnection);
        // Only this notice's button opens it; the click is handled before the notice is gone.
        connect(m_notice, &QDialog::finished, this,
                [yes] { QTimer::singleShot(0, [yes] { QObject::disconnect(yes); }); }, Qt::SingleShotConnection);
    });
    connectWorkspace();
    // The tree's own keys: the menu shows them and offers the steps while there is one to take.
    m_editMenu->addActions({m_workspace->treeUndo().undoAction(), m_workspace->treeUndo().redoAction()});
    showDataKind(DataKind::None); // no data is shown before a collection is opened
    m_commands = std::make_unique<CommandHandler>(this, m_bars, *m_workspace, *m_collections, *m_dataCommands);
    m_zoom = std::make_unique<ZoomWindowHost>(*this, *m_workspace);
    connect(m_commands.get(), &CommandHandler::fontConfirmed, m_zoom.get(), &ZoomWindowHost::takeConfirmedFont);

    m_collectionList = std::make_unique<CollectionListModel>(CollectionListStore::defaultPath());
    m_collections->setCollectionList(m_collectionList.get());
    m_example = std::make_unique<ExampleNotebook>(*m_workspace, *m_collections);
    m_help = std::make_unique<HelpDocuments>(*this, m_settings, m_dialogs);
    m_exchange = std::make_unique<ExchangeCommands>(*m_workspace, *m_collections, *m_collectionList, this);
    if (s.yes_spis) {
        m_bars.listPanel->build(*m_workspace, *m_collections, *m_collectionList);
        m_bars.opSp->show();
    }

    if (settingsError)
        m_workspace->showFileError(settingsError, settingsFilePath());

    resize(g.width, g.height);
    move(g.left, g.top);
}

MainWindow::~MainWindow() = default;

void MainWindow::connectWorkspace()
{
    Workspace *w = m_workspace.get();
    connect(w, &Workspace::dataKindShown, this, &MainWindow::showDataKind);
    connect(w, &Workspace::kindChoiceOffered, this, &MainWindow::offerKindChoice);
    connect(w, &Workspace::searchInTextAvailable, m_bars.findt, &QWidget::setVisible);
    // A tree file not read whole is never written over; "save as" stays offered.
    connect(m_document.get(), &CollectionDocument::treeReadOnlyChanged, m_saveAction,
            [this](bool readOnly) { m_saveAction->setEnabled(!readOnly); });
    connect(m_document.get(), &CollectionDocument::titleChanged, this, &MainWindow::setCollectionTitle);
    connect(m_document.get(), &CollectionDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_collections.get(), &CollectionCommands::treeShown, m_bars.listPanel, &QWidget::hide);
    connect(m_collections.get(), &CollectionCommands::collectionListRequested, this, [this] {
        m_bars.listPanel->clearChoice();
        m_bars.listPanel->show();
    });
}

void MainWindow::setCollectionTitle(const QString &title)
{
    // "[*]" shows as "*" while something is unsaved, and as nothing otherwise; the program's name
    // follows the collection's, so that the window is found by either.
    setWindowTitle(title + QStringLiteral("[*] \u2014 Pramo#"));
}

void MainWindow::buildMenu()
{
    // Standard keys where every platform has one; Save As and Quit have none on some, so they
    // are named.
    m_actionsMenu = menuBar()->addMenu(tx(Txt::menu_actions));
    QMenu *actions = m_actionsMenu;
    connect(actions->addAction(tx(Txt::menu_open), QKeySequence::Open), &QAction::triggered, this,
            [this] { m_collections->openCollectionCommand(); });
    m_saveAction = actions->addAction(tx(Txt::menu_save), QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, [this] { m_collections->saveCollectionCommand(false); });
    connect(actions->addAction(tx(Txt::menu_save_as), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)), &QAction::triggered, this,
            [this] { m_collections->saveCollectionCommand(true); });
    connect(actions->addAction(tx(Txt::menu_new), QKeySequence::New), &QAction::triggered, this,
            [this] { m_collections->newCollectionCommand(); });
    actions->addSeparator();
    connect(actions->addAction(tx(Txt::menu_settings)), &QAction::triggered, this, &MainWindow::openSettingsWindow);
    connect(actions->addAction(tx(Txt::menu_conflicts)), &QAction::triggered, this, &MainWindow::openConflictsWindow);
    actions->addSeparator();
    connect(actions->addAction(tx(Txt::menu_export)), &QAction::triggered, this, [this] { m_exchange->exportCommand(); });
    connect(actions->addAction(tx(Txt::menu_import)), &QAction::triggered, this, [this] { m_exchange->importCommand(); });
    actions->addSeparator();
    // Closing writes the tree, and asks when that fails.
    connect(actions->addAction(tx(Txt::menu_exit), QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this, &QWidget::close);

    // Filled with the undo stack's actions once the workspace is made.
    m_editMenu = menuBar()->addMenu(tx(Txt::menu_edit));

    m_helpMenu = menuBar()->addMenu(tx(Txt::menu_help));
    connect(m_helpMenu->addAction(tx(Txt::menu_short_help), QKeySequence::HelpContents), &QAction::triggered, this,
            [this] { m_help->openShortHelp(); });
    connect(m_helpMenu->addAction(tx(Txt::menu_description)), &QAction::triggered, this,
            [this] { m_help->openDescription(); });
    connect(m_helpMenu->addAction(tx(Txt::menu_about)), &QAction::triggered, this, [this] { new AboutWindow(*this); });
    connect(m_helpMenu->addAction(tx(Txt::menu_example)), &QAction::triggered, this,
            [this] { m_example->openFreshCopy(); });
}

SettingsWindow *MainWindow::settingsWindow() const { return m_settingsWindow; }

void MainWindow::openConflictsWindow()
{
    if (!m_conflictsWindow)
        m_conflictsWindow = new ConflictsWindow(*m_workspace, *m_collections, *m_conflicts, this);
    m_conflictsWindow->show();
    m_conflictsWindow->raise();
}

ConflictsWindow *MainWindow::conflictsWindow() const { return m_conflictsWindow; }

void MainWindow::changeEvent(QEvent *event)
{
    // File systems that send no change events are looked at again when the user comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_conflicts->refresh();
    QMainWindow::changeEvent(event);
}

void MainWindow::openSettingsWindow()
{
    if (m_settingsWindow)
        return;
    m_settingsWindow = new SettingsWindow(*m_workspace, this);
    // Emptied on closing, so that the next command builds the window from the settings anew.
    connect(m_settingsWindow, &SettingsWindow::closed, this, [this] { m_settingsWindow = nullptr; });
    m_settingsWindow->show();
}

void MainWindow::showDataKind(DataKind kind)
{
    // The text buttons for a text, enabled only while one is shown, LOAD_IM exactly while a
    // picture column is shown, FONT_TEXT while any data is.
    const bool pictures = kind == DataKind::Images;
    const bool text = kind == DataKind::PlainText || kind == DataKind::FormattedText;
    const MainWindowBars &b = m_bars;
    for (ImageButton *button : {b.copyText, b.cutText, b.pasteText, b.undoText, b.print})
        button->setVisible(!pictures);
    for (ImageButton *button : {b.copyText, b.cutText, b.pasteText, b.undoText})
        setButtonEnabled(button, text);
    setButtonEnabled(b.fontText, kind != DataKind::None);
    b.loadIm->setVisible(pictures);
}

void MainWindow::offerKindChoice(bool offered)
{
    // A kind chosen for one node is never offered for the next; SET_DATA waits for a choice.
    m_bars.dataKindBox->setCurrentIndex(-1);
    m_bars.dataKindBox->setEnabled(offered);
    setButtonEnabled(m_bars.setData, false);
}

void MainWindow::onDataKindChanged(int index)
{
    // SET_DATA is offered once a kind is chosen for a node that may take one.
    setButtonEnabled(m_bars.setData, m_bars.dataKindBox->isEnabled() && index >= 0);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_splitter)
        return;
    if (m_firstResize && !m_layoutChanged) {
        m_layoutChanged = true;
    } else if (!m_firstResize) {
        m_firstResize = true;
        m_splitter->applyStoredPaneWidth(m_storedPaneWidth);
    }
    m_splitter->followLeftPane();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While the closing steps wait for an answer, a second close (the close button clicked
    // again gets past the question box) would take the window away under the question and end
    // the program unanswered: the window refuses it until this close is over.
    QWindow *handle = windowHandle();
    if (handle)
        handle->installEventFilter(this);
    m_closing = true;
    const auto over = qScopeGuard([this, handle = QPointer<QWindow>(handle)] {
        m_closing = false;
        if (handle)
            handle->removeEventFilter(this);
    });
    // The settings writer takes the fields of an open settings window.
    std::optional<SettingsWindowFields> typed;
    if (m_settingsWindow)
        typed = m_settingsWindow->fields();
    // A close event comes accepted: a step that throws must leave the window, and what it could
    // not save, on screen.
    event->ignore();
    ClosingSteps steps{*m_workspace, *m_collections, typed ? &*typed : nullptr};
    if (steps.run(m_layoutChanged, size(), m_bars.leftPane->width())) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_closing && watched == windowHandle() && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
