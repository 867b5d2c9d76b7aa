#pragma once

#include "app/main_window_actions.h"
#include "app/main_window_bars.h"
#include "formats/settings_file.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class CollectionCommands;
class ConflictTracker;
class ConflictsWindow;
class CollectionDocument;
class CollectionListModel;
class CommandHandler;
class HelpDocuments;
class Dialogs;
class DocumentReports;
class ExampleNotebook;
class ExchangeCommands;
class NodeDataCommands;
class NodeDataStore;
class OutsideChanges;
class PaneSplitter;
class SettingsWindow;
class Spelling;
class QMenu;
class NoticeWindow;
class TreeEditor;
class TreeUndo;
class Workspace;
class ZoomWindowHost;
enum class DataKind;

// The main window: menu, the bar of image buttons across the top, the left pane (collection list
// or tree), the right pane (the data of the selected node) and the drag bar between the panes.
// It owns the open collection's document, the workspace that shows it and the objects that act on
// it, hands each what it needs, and follows what they say by their signals.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Reads the settings file into settings, which the window and its parts use from then on.
    MainWindow(SettingsFile &settings, Dialogs &dialogs, QWidget *owner = nullptr);
    ~MainWindow() override;

    // The pane width the bars were built with; a stored width that leaves no room is bounded.
    static quint16 buildPaneWidth(quint16 storedWidth);

    // The client area all bars are placed in.
    QWidget *client() const { return m_client; }
    const MainWindowBars &bars() const { return m_bars; }
    // Every command of the window, as the bar, the menus and the keys give it.
    MainWindowActions &actions() const { return *m_actions; }
    CollectionDocument &document() const { return *m_document; }
    DocumentReports &reports() const { return *m_reports; }
    // Spelling in the text viewers, on while the settings say so.
    Spelling &spelling() const { return *m_spelling; }
    Workspace &workspace() const { return *m_workspace; }
    NodeDataStore &nodeData() const { return *m_nodeData; }
    TreeUndo &treeUndo() const { return *m_treeUndo; }
    TreeEditor &treeEditor() const { return *m_treeEditor; }
    OutsideChanges &outsideChanges() const { return *m_outsideChanges; }
    CollectionCommands &collectionCommands() const { return *m_collections; }
    CollectionListModel &collectionList() const { return *m_collectionList; }
    NodeDataCommands &dataCommands() const { return *m_dataCommands; }
    CommandHandler &commandHandler() const { return *m_commands; }
    ZoomWindowHost &zoom() const { return *m_zoom; }
    ExampleNotebook &exampleNotebook() const { return *m_example; }
    HelpDocuments &helpDocuments() const { return *m_help; }
    ExchangeCommands &exchangeCommands() const { return *m_exchange; }
    NoticeWindow &notice() const { return *m_notice; }
    SettingsFile &settings() const { return m_settings; }

    bool firstResizeSeen() const { return m_firstResize; }
    // The layout differs from the one the window started with (a resize or a drag).
    bool layoutChanged() const { return m_layoutChanged; }

    // The settings command: a window when none is open, otherwise nothing.
    void openSettingsWindow();
    // The open settings window; none once it was closed.
    SettingsWindow *settingsWindow() const;

    // The window of the files with two versions: raised when open, otherwise made.
    void openConflictsWindow();
    ConflictsWindow *conflictsWindow() const;
    ConflictTracker &conflicts() const { return *m_conflicts; }

    // "Действия", "Правка", "Данные", "Поиск" and "Помощь".
    QMenu *actionsMenu() const { return m_actionsMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *dataMenu() const { return m_dataMenu; }
    QMenu *searchMenu() const { return m_searchMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }

signals:
    // The window's close went through: everything was saved, or the user chose to drop it.
    void closed();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCollectionTitle(const QString &title);
    void buildMenu();
    void bindButtons();
    void connectWorkspace();
    void takeUpCollectionList();
    void connectTree();
    // Tab goes through the left pane (the collection list or the tree), the data on screen and
    // the bar, in that order.
    void orderTabChain();
    void showDataKind(DataKind kind);
    void offerKindChoice(bool offered);
    void onDataKindChanged(int index);

    SettingsFile &m_settings;
    // What the running program goes by of the settings it takes up only at its start, or, like
    // the collection list, when they are saved.
    SettingsFile m_startSettings;
    Dialogs &m_dialogs;
    MainWindowActions *m_actions = nullptr;
    QMenu *m_actionsMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_dataMenu = nullptr;
    QMenu *m_searchMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    NoticeWindow *m_notice = nullptr;
    QWidget *m_client = nullptr;
    MainWindowBars m_bars;
    std::unique_ptr<CollectionDocument> m_document;
    std::unique_ptr<DocumentReports> m_reports;
    std::unique_ptr<Spelling> m_spelling;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<NodeDataStore> m_nodeData;
    std::unique_ptr<TreeUndo> m_treeUndo;
    std::unique_ptr<TreeEditor> m_treeEditor;
    std::unique_ptr<OutsideChanges> m_outsideChanges;
    std::unique_ptr<CollectionCommands> m_collections;
    std::unique_ptr<CollectionListModel> m_collectionList;
    std::unique_ptr<NodeDataCommands> m_dataCommands;
    std::unique_ptr<CommandHandler> m_commands;
    std::unique_ptr<ZoomWindowHost> m_zoom;
    std::unique_ptr<ExampleNotebook> m_example;
    std::unique_ptr<ConflictTracker> m_conflicts;
    QPointer<ConflictsWindow> m_conflictsWindow;
    std::unique_ptr<HelpDocuments> m_help;
    std::unique_ptr<ExchangeCommands> m_exchange;
    PaneSplitter *m_splitter = nullptr;
    QPointer<SettingsWindow> m_settingsWindow;
    // Where the focus was put at the start, for as long as it stays there.
    QPointer<QWidget> m_givenFocus;
    quint16 m_storedPaneWidth = 280;
    bool m_firstResize = false;
    bool m_layoutChanged = false;
    // A close is in progress and may be waiting for the user's answer.
    bool m_closing = false;
};
