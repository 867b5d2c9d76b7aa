#pragma once

#include "search/search_request.h"
#include "search/search_results_model.h"
#include "search/search_skip.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class CollectionCommands;
class CollectionGroupFilter;
class CollectionGroupModel;
class CollectionListPanel;
class Dialogs;
class ImageButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QStringListModel;
class QTableView;
class SearchResultsView;
class SearchWorker;
class Workspace;
struct SettingsFile;
struct SearchHit;

// The search across collections: in their data files and in their node titles, each hit a row
// that opens its collection in the main tree at the matching node, with the match selected in its
// text; or, in the current-list mode, among the titles of the tree on screen. Case is ignored
// unless the user asks for it. The files are read by the search worker off this window's thread;
// the rows, the tree and the viewers are touched here only. It opens beside the main window.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    // The collections are the list panel's list when the list is kept (by group when it was built
    // with groups), shown through the same model, else the folders of a group folder chosen with
    // the folder button.
    SearchWindow(Workspace &workspace, const SettingsFile &settings, Dialogs &dialogs, CollectionCommands &collections,
                 CollectionListPanel &listPanel, QWidget *owner);
    ~SearchWindow() override;

    enum class Layout { Grouping, List, GroupFolder };
    Layout layout() const { return m_layout; }

    // Shows the window in front; with the list kept and no groups, nothing of the list is chosen.
    void present();

    void startSearch();
    void stopSearch();
    void clearResults();
    void chooseGroupFolder();
    void groupChosen(int index);
    // A press on a row of the results; none on the title row or outside the rows.
    void openResultRow(int row);
    bool isSearching() const;
    CaseMatch caseMatch() const;

    // The controls, for the tests and the screenshots.
    QLabel *groupLabel() const { return m_groupLabel; }
    ImageButton *folderButton() const { return m_folderButton; }
    QCheckBox *dataCheck() const { return m_dataCheck; }
    QCheckBox *titleCheck() const { return m_titleCheck; }
    QLabel *currentListLabel() const { return m_currentListLabel; }
    QCheckBox *currentListCheck() const { return m_currentListCheck; }
    QLineEdit *searchField() const { return m_searchField; }
    ImageButton *startButton() const { return m_start; }
    ImageButton *breakButton() const { return m_break; }
    ImageButton *clearButton() const { return m_clear; }
    QCheckBox *matchCaseCheck() const { return m_matchCase; }
    QLabel *statusLabel() const { return m_status; }
    QProgressBar *progressBar() const { return m_progress; }
    QTableView *resultView() const;
    QPlainTextEdit *preview() const { return m_preview; }
    QListWidget *skipList() const { return m_skips; }
    QFrame *frame() const { return m_frame; }
    SearchWorker &worker() const { return *m_worker; }
    const SearchResultsModel &results() const { return *m_results; }

signals:
    // A search ended, run to its end or stopped; its rows are all shown.
    void searchFinished(bool stopped);
    // The user switched "Учитывать регистр"; the search in the text follows it.
    void caseMatchChanged(CaseMatch match);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QLabel *addLabel(const QString &text, int left, int top);
    QCheckBox *addCheck(QLabel *label, bool checked);
    ImageButton *addButton(const char *name, int left, int top, int width, int height, const QString &hint);
    void resetCollectionChoice();
    std::vector<SearchCollection> searchRange() const;
    void appendRows(const std::vector<SearchHit> &hits);
    void appendSkips(const std::vector<SearchSkip> &skips);
    void onFinished(bool stopped);
    void showFound(qint64 count);
    void showPreview(int row);
    // The match of an opened data hit, selected in the text now shown.
    void selectMatchInText(const SearchResult &result);
    void fitTextColumn();
    void onCurrentListToggled();
    // Loads the collection into the main tree unless the search loaded it last and it is still
    // the open one. False when the user stayed with the open collection.
    bool loadCollectionForSearch(const QString &folder, const QString &displayName);

    Workspace &m_workspace;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    CollectionCommands &m_collections;
    CollectionListPanel &m_listPanel;
    Layout m_layout = Layout::GroupFolder;
    SearchWorker *m_worker = nullptr;

    QLabel *m_groupLabel = nullptr;
    QComboBox *m_groupChoice = nullptr;
    ImageButton *m_folderButton = nullptr;
    QComboBox *m_collectionChoice = nullptr;
    QCheckBox *m_dataCheck = nullptr;
    QCheckBox *m_titleCheck = nullptr;
    QLabel *m_currentListLabel = nullptr;
    QCheckBox *m_currentListCheck = nullptr;
    QLineEdit *m_searchField = nullptr;
    ImageButton *m_start = nullptr;
    ImageButton *m_break = nullptr;
    ImageButton *m_clear = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    SearchResultsView *m_view = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QListWidget *m_skips = nullptr;
    QFrame *m_frame = nullptr;

    // With grouping: the groups of the panel's list, and the collections of the group chosen here.
    CollectionGroupModel *m_groups = nullptr;
    QStringListModel *m_allGroups = nullptr; // the entry before the groups
    CollectionGroupFilter *m_groupCollections = nullptr;
    SearchResultsModel *m_results = nullptr;
    QString m_groupFolder;
    QString m_lastLoadedPath;
    // The collections and the text of the search that runs, for the rows it delivers.
    std::vector<SearchCollection> m_running;
    QString m_runningText;
    CaseMatch m_runningMatch = CaseMatch::Folded;
    qint64 m_runningHits = 0;
    qint64 m_steps = 0;
};
