#include "app/main_window.h"

#include "app/closing_steps.h"
#include "app/command_handler.h"
#include "app/exchange_commands.h"
#include "app/example_notebook.h"
#include "app/pane_splitter.h"
#include "collection_list/collection_list_panel.h"
#include "conflicts_window/conflict_tracker.h"
#include "conflicts_window/conflicts_window.h"
#include "controls/accessible_factory.h"
#include "controls/image_button.h"
#include "controls/button_bar.h"
#include "controls/picture_table.h"
#include "controls/notice_window.h"
#include "help/help_documents.h"
#include "model/collection_list_model.h"
#include "model/document/collection_document.h"
#include "model/settings_store.h"
#include "model/spelling.h"
#include "model/start_geometry.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/qt/screen_metrics.h"
#include "platform/spell_dictionaries.h"
#include "settings_window/settings_window.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/document_reports.h"
#include "store/node_data_commands.h"
#include "store/node_data_store.h"
#include "store/outside_changes.h"
#include "store/tree_editor.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"
#include "views/about_window.h"
#include "zoom/zoom_window_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <optional>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

namespace {
// The bars are laid out for the toolkit's default size of a new window, then carried by their
// anchors to the stored size.
constexpr int kBuildWidth = 320;
constexpr int kBuildHeight = 240;
constexpr int kMinPaneRoom = 5;    // the list panel is the pane less 5
constexpr int kRightPaneRoom = 13; // the right pane is the client less the left pane, kPaneGap and 10

} // namespace

quint16 MainWindow::buildPaneWidth(quint16 storedWidth)
{
    return quint16(qBound(kMinPaneRoom, int(storedWidth), kBuildWidth - kRightPaneRoom));
}

MainWindow::MainWindow(SettingsFile &settings, Dialogs &dialogs, QWidget *owner)
    : QMainWindow(owner), m_settings(settings), m_dialogs(dialogs)
{
    // Before any window it opens is read by a screen reader.
    installAccessibleFactory();
    const FileError::Code settingsError = readSettingsFile(m_settings, settingsFilePath());
    applyDefaultDataFolder(m_settings);
    m_startSettings = m_settings;
    SettingsFile &s = m_settings;
    m_storedPaneWidth = s.panl_width;

    const ScreenMetrics metrics = readScreenMetrics();
    m_actions = new MainWindowActions(this);
    buildMenu();

    StartGeometryInput in;
    in.storedWidth = s.form_width;
    in.storedHeight = s.h_form;
    in.scaling = s.yes_mash;
    in.scalePercent = s.edit_up;
    in.screenWidth = metrics.screen_width;
    in.workAreaWidth = metrics.work_area_width;
    in.workAreaHeight = metrics.work_area_height;
    in.menuBarHeight = metrics.menu_bar_height;
    in.screenLeft = metrics.screen_left;
    in.workAreaLeft = metrics.work_area_left;
    in.workAreaTop = metrics.work_area_top;
    // The frame counts: a window whose title bar or menu lies above the work area cannot be reached.
    const QMargins frame = windowFrameMargins(*this);
    in.frameLeft = frame.left();
    in.frameTop = frame.top();
    in.frameRight = frame.right();
    in.frameBottom = frame.bottom();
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
    bindButtons();
    m_splitter = new PaneSplitter(this, m_client, m_bars, this);
    connect(m_splitter, &PaneSplitter::boundaryMoved, this, [this] { m_layoutChanged = true; });
    connect(m_bars.dataKindBox, &QComboBox::currentIndexChanged, this, &MainWindow::onDataKindChanged);

    m_document = std::make_unique<CollectionDocument>();
    m_reports = std::make_unique<DocumentReports>(*m_document, m_dialogs, *m_notice);
    m_spelling = std::make_unique<Spelling>(spellDictionaryFolders(), programFilePath(QStringLiteral("Slovar.txt")));
    m_spelling->setEnabled(m_settings.yes_spell);
    connect(m_spelling.get(), &Spelling::wordListNotWritten, this,
            [this](FileError::Code code, const QString &path) { m_reports->showFileError(code, path); });
    m_workspace = std::make_unique<Workspace>(
        *m_document, m_settings, [this](const QString &text) { m_dialogs.message(text); }, *m_spelling);
    m_workspace->setPanes(m_bars.leftPane, m_bars.rightPane);
    m_nodeData = std::make_unique<NodeDataStore>(*m_workspace, *m_reports, m_dialogs);
    m_treeUndo = std::make_unique<TreeUndo>(*m_workspace, *m_reports);
    m_treeEditor = std::make_unique<TreeEditor>(*m_workspace, *m_treeUndo, *m_reports, m_dialogs, *m_notice);
    m_outsideChanges = std::make_unique<OutsideChanges>(*m_workspace, *m_nodeData, *m_reports, m_dialogs);
    connectTree();
    m_collections =
        std::make_unique<CollectionCommands>(*m_workspace, *m_nodeData, *m_reports, m_settings, m_dialogs, *m_notice);
    m_dataCommands = std::make_unique<NodeDataCommands>(*m_workspace, *m_reports, m_settings, m_dialogs);
    m_conflicts = std::make_unique<ConflictTracker>(*m_document, *m_outsideChanges);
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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != m_givenFocus && isAncestorOf(now))
            m_givenFocus = nullptr;
    });
    // The texts take Tab as text; Ctrl+Tab leaves them, and goes on anywhere else as Tab does.
    for (const bool forward : {true, false}) {
        using Keys = QList<QKeySequence>;
        const Keys keys = forward ? Keys{QKeySequence(Qt::CTRL | Qt::Key_Tab)}
                                  : Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)};
        auto *leave = new QAction(this);
        leave->setShortcuts(keys);
        leave->setShortcutContext(Qt::WindowShortcut);
        addAction(leave);
        connect(leave, &QAction::triggered, this, [this, forward] { focusNextPrevChild(forward); });
    }
    // The tree's own keys: the menu shows them and offers the steps while there is one to take.
    m_editMenu->insertActions(m_editMenu->actions().value(0), {m_treeUndo->undoAction(), m_treeUndo->redoAction()});
    showDataKind(DataKind::None); // no data is shown before a collection is opened
    m_commands = std::make_unique<CommandHandler>(this, m_bars, *m_actions, *m_workspace, m_settings, m_dialogs,
                                                  *m_reports, *m_nodeData, *m_treeEditor, *m_collections,
                                                  *m_dataCommands);
    m_zoom = std::make_unique<ZoomWindowHost>(*this, *m_workspace);
    connect(m_commands.get(), &CommandHandler::fontConfirmed, m_zoom.get(), &ZoomWindowHost::takeConfirmedFont);

    m_collectionList = std::make_unique<CollectionListModel>(CollectionListStore::defaultPath());
    m_collections->setCollectionList(m_collectionList.get());
    m_example = std::make_unique<ExampleNotebook>(*m_workspace, *m_collections, *m_reports, m_settings, m_dialogs);
    m_help = std::make_unique<HelpDocuments>(*this, m_settings, m_dialogs);
    m_exchange = std::make_unique<ExchangeCommands>(*m_workspace, *m_collections, *m_collectionList, *m_reports,
                                                    m_settings, m_dialogs, this);
    // Without the list there is no list to go back to.
    m_actions->action(Command::CollectionList)->setVisible(s.yes_spis);
    m_actions->offer(Command::CollectionList, s.yes_spis);
    if (s.yes_spis)
        m_bars.listPanel->build(*m_document, *m_collections, *m_collectionList, *m_reports, m_settings, m_dialogs);
    orderTabChain();

    if (settingsError)
        m_reports->showFileError(settingsError, settingsFilePath());

    resize(g.width, g.height);
    move(g.left, g.top);
}

MainWindow::~MainWindow() = default;

void MainWindow::connectTree()
{
    Workspace *w = m_workspace.get();
    connect(w, &Workspace::currentNodeChanged, this,
            [this](TreeNode *from, TreeNode *to) { m_nodeData->showNodeData(from, to); });
    connect(w, &Workspace::treeCommandRequested, this, [this](TreeCommand command) { m_treeEditor->run(command); });
    connect(w, &Workspace::treeMade, this, [this](CollectionTree *tree) {
        tree->addActions({m_treeUndo->undoAction(), m_treeUndo->redoAction()});
        m_outsideChanges->watchCollection();
    });
    connect(w, &Workspace::treeDropped, m_outsideChanges.get(), &OutsideChanges::stopWatching);
    connect(m_document.get(), &CollectionDocument::folderChanged, m_outsideChanges.get(), [this] {
        if (m_workspace->tree())
            m_outsideChanges->watchCollection();
    });
}

void MainWindow::connectWorkspace()
{
    Workspace *w = m_workspace.get();
    connect(w, &Workspace::dataKindShown, this, &MainWindow::showDataKind);
    connect(w, &Workspace::viewerNote, this, [this](const QString &text) { m_reports->showQuietNote(text); });
    connect(w, &Workspace::kindChoiceOffered, this, &MainWindow::offerKindChoice);
    connect(w, &Workspace::searchInTextAvailable, this,
            [this](bool available) { m_actions->offer(Command::FindInText, available); });
    // A tree file not read whole is never written over; "save as" stays offered.
    QAction *save = m_actions->action(Command::Save);
    connect(m_document.get(), &CollectionDocument::treeReadOnlyChanged, save,
            [save](bool readOnly) { save->setEnabled(!readOnly); });
    connect(m_document.get(), &CollectionDocument::titleChanged, this, &MainWindow::setCollectionTitle);
    connect(m_document.get(), &CollectionDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_collections.get(), &CollectionCommands::treeShown, m_bars.listPanel, &QWidget::hide);
    connect(m_collections.get(), &CollectionCommands::treeShown, this, [this] {
        if (QWidget *tree = m_workspace->tree())
            tree->setAccessibleName(tx(Txt::access_tree));
        orderTabChain();
    });
    connect(m_collections.get(), &CollectionCommands::collectionListRequested, this, [this] {
        m_bars.listPanel->clearChoice();
        m_bars.listPanel->show();
    });
}

void MainWindow::takeUpCollectionList()
{
    const bool on = m_settings.yes_spis;
    if (on == m_startSettings.yes_spis)
        return;
    // A list built now groups as saved; one built earlier keeps its grouping until the next start.
    if (on && !m_bars.listPanel->isBuilt()) {
        m_bars.listPanel->build(*m_document, *m_collections, *m_collectionList, *m_reports, m_settings, m_dialogs);
        m_startSettings.yes_group = m_settings.yes_group;
    }
    m_actions->action(Command::CollectionList)->setVisible(on);
    m_actions->offer(Command::CollectionList, on);
    m_bars.listPanel->setVisible(on && !m_workspace->tree());
    orderTabChain();
    m_startSettings.yes_spis = on;
}

void MainWindow::setCollectionTitle(const QString &title)
{
    // "[*]" shows as "*" while something is unsaved, and as nothing otherwise; the program's name
    // follows the collection's, so that the window is found by either.
    setWindowTitle(title + QStringLiteral("[*] \u2014 Pramo#"));
}

void MainWindow::buildMenu()
{
    MainWindowActions &a = *m_actions;
    const auto on = [this, &a](Command command, auto run) {
        connect(a.action(command), &QAction::triggered, this, run);
    };
    on(Command::Open, [this] { m_collections->openCollectionCommand(); });
    on(Command::Save, [this] { m_collections->saveCollectionCommand(false); });
    on(Command::SaveAs, [this] { m_collections->saveCollectionCommand(true); });
    on(Command::New, [this] { m_collections->newCollectionCommand(); });
    on(Command::Settings, [this] { openSettingsWindow(); });
    on(Command::Conflicts, [this] { openConflictsWindow(); });
    on(Command::Export, [this] { m_exchange->exportCommand(); });
    on(Command::Import, [this] { m_exchange->importCommand(); });
    // Closing writes the tree, and asks when that fails.
    on(Command::Exit, [this] { close(); });
    on(Command::ShortHelp, [this] { m_help->openShortHelp(); });
    on(Command::Description, [this] { m_help->openDescription(); });
    on(Command::About, [this] { new AboutWindow(*this); });
    on(Command::Example, [this] { m_example->openFreshCopy(); });

    // A null entry is a separator.
    const auto fill = [&a](QMenu *menu, std::initializer_list<std::optional<Command>> items) {
        for (const std::optional<Command> &item : items) {
            if (item)
                menu->addAction(a.action(*item));
            else
                menu->addSeparator();
        }
    };
    m_actionsMenu = menuBar()->addMenu(tx(Txt::menu_actions));
    fill(m_actionsMenu, {Command::Open, Command::Save, Command::SaveAs, Command::New, Command::CollectionList,
                         std::nullopt, Command::Settings, Command::Conflicts, std::nullopt, Command::Export,
                         Command::Import, std::nullopt, Command::Exit});
    // The undo stack's steps go first, once the workspace is made.
    m_editMenu = menuBar()->addMenu(tx(Txt::menu_edit));
    fill(m_editMenu, {std::nullopt, Command::CopyText, Command::CutText, Command::PasteText, Command::UndoText,
                      std::nullopt, Command::Font});
    m_dataMenu = menuBar()->addMenu(tx(Txt::menu_data));
    fill(m_dataMenu, {Command::SetData, Command::SaveData, Command::ExportData, Command::LoadPicture, std::nullopt,
                      Command::SeparateView, Command::Info, Command::Print});
    m_searchMenu = menuBar()->addMenu(tx(Txt::menu_search));
    fill(m_searchMenu, {Command::Search, std::nullopt, Command::FindInText, Command::FindUp, Command::FindDown});
    m_helpMenu = menuBar()->addMenu(tx(Txt::menu_help));
    fill(m_helpMenu, {Command::ShortHelp, Command::Description, Command::About, Command::Example});
}

void MainWindow::bindButtons()
{
    const MainWindowBars &b = m_bars;
    const std::pair<Command, ImageButton *> buttons[] = {
        {Command::SetData, b.setDataButton},         {Command::SaveData, b.saveDataButton},
        {Command::ExportData, b.exportDataButton},   {Command::SeparateView, b.separateViewButton},
        {Command::Info, b.infoButton},               {Command::Font, b.fontButton},
        {Command::CopyText, b.copyButton},           {Command::CutText, b.cutButton},
        {Command::PasteText, b.pasteButton},         {Command::UndoText, b.undoButton},
        {Command::Print, b.printButton},             {Command::FindInText, b.findInTextButton},
        {Command::FindUp, b.findUpButton},           {Command::FindDown, b.findDownButton},
        {Command::LoadPicture, b.loadPictureButton}, {Command::Search, b.searchButton},
        {Command::CollectionList, b.collectionListButton},
    };
    // As the bar was built: what it hides is not offered, SET_DATA waits for a kind.
    for (const auto &[command, button] : buttons) {
        m_actions->action(command)->setEnabled(!button->isHidden());
        m_actions->bind(command, button);
    }
    m_actions->offer(Command::SetData, true, false);
}

void MainWindow::orderTabChain()
{
    // The bar in the order a user reads it, except that the kind is chosen before SET_DATA
    // takes it.
    const MainWindowBars &b = m_bars;
    const QList<QWidget *> bar = {b.dataKindBox,       b.setDataButton,     b.searchButton,   b.collectionListButton,
                                  b.saveDataButton,    b.exportDataButton,  b.separateViewButton, b.infoButton,
                                  b.fontButton,        b.loadPictureButton, b.copyButton,     b.cutButton,
                                  b.pasteButton,       b.undoButton,        b.printButton,    b.findInTextButton,
                                  b.findUpButton,      b.findDownButton};
    // The panes keep the order of their own controls, whenever they were made.
    QList<QWidget *> left;
    QList<QWidget *> right;
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        // A field inside a box is reached through its box.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        if (m_bars.leftPane->isAncestorOf(w))
            left.append(w);
        else if (m_bars.rightPane->isAncestorOf(w))
            right.append(w);
    }
    const QList<QWidget *> chain = left + right + bar;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The chain is a ring, and the window's place in it says where the focus starts; the
    // window cannot be moved in it, so the start is given, until the focus moves otherwise.
    if (focusWidget() && focusWidget() != m_givenFocus)
        return;
    for (QWidget *w : chain) {
        if (w->isEnabled() && w->isVisibleTo(this)) {
            m_givenFocus = w;
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

SettingsWindow *MainWindow::settingsWindow() const { return m_settingsWindow; }

void MainWindow::openConflictsWindow()
{
    if (!m_conflictsWindow)
        m_conflictsWindow = new ConflictsWindow(*m_workspace, *m_nodeData, *m_treeUndo, *m_reports, m_dialogs,
                                                *m_collections, *m_conflicts, this);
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
    m_settingsWindow = new SettingsWindow(*m_workspace, m_settings, m_dialogs, *m_reports, *m_spelling, this,
                                        &m_startSettings);
    // Emptied on closing, so that the next command builds the window from the settings anew.
    connect(m_settingsWindow, &SettingsWindow::closed, this, [this] { m_settingsWindow = nullptr; });
    connect(m_settingsWindow, &SettingsWindow::saved, this, &MainWindow::takeUpCollectionList);
    m_settingsWindow->show();
}

void MainWindow::showDataKind(DataKind kind)
{
    // The text buttons for a text, enabled only while one is shown, LOAD_IM exactly while a
    // picture column is shown, FONT_TEXT while any data is.
    const bool pictures = kind == DataKind::Images;
    const bool text = kind == DataKind::PlainText || kind == DataKind::FormattedText;
    for (const Command command : {Command::CopyText, Command::CutText, Command::PasteText, Command::UndoText})
        m_actions->offer(command, !pictures, text);
    m_actions->offer(Command::Print, !pictures);
    m_actions->offer(Command::Font, true, kind != DataKind::None);
    m_actions->offer(Command::LoadPicture, pictures);
    // Looked up without the shown viewer's lookup, which would finish a text still filling in.
    CollectionTree *tree = m_workspace ? m_workspace->tree() : nullptr;
    if (QWidget *viewer = tree ? m_workspace->shownViewerOf(tree->selectedNode()) : nullptr)
        viewer->setAccessibleName(tx(pictures ? Txt::access_pictures : Txt::access_text));
    // A viewer made for this node joins the chain where the data belongs.
    orderTabChain();
}

void MainWindow::offerKindChoice(bool offered)
{
    // A kind chosen for one node is never offered for the next; SET_DATA waits for a choice.
    m_bars.dataKindBox->setCurrentIndex(-1);
    m_bars.dataKindBox->setEnabled(offered);
    m_actions->offer(Command::SetData, true, false);
}

void MainWindow::onDataKindChanged(int index)
{
    // SET_DATA is offered once a kind is chosen for a node that may take one.
    m_actions->offer(Command::SetData, true, m_bars.dataKindBox->isEnabled() && index >= 0);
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
    ClosingSteps steps{*m_collections, *m_nodeData, *m_reports, m_settings, typed ? &*typed : nullptr};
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
