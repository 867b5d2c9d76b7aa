#pragma once

#include "search/search_request.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class CollectionCommands;
class CollectionListPanel;
class ImageButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class SearchWorker;
class Workspace;
struct SearchHit;

// The search across collections: in their data files and in their node titles, each hit a row
// that opens its collection in the main tree at the matching node; or, in the current-list mode,
// among the titles of the tree on screen. The files are read by the search worker off this
// window's thread; the rows, the tree and the viewers are touched here only.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    // The collections come from the list panel when the list is kept (by group when it was built
    // with groups), else from a group folder chosen with the folder button.
    SearchWindow(Workspace &workspace, CollectionCommands &collections, CollectionListPanel &listPanel,
                 QWidget *owner);
    ~SearchWindow() override;

    enum class Layout { Grouping, List, GroupFolder };
    Layout layout() const { return m_layout; }

    // Shows the window in front; with the list kept and no groups, the collection choice is
    // taken from the list panel again.
    void present();

    void startSearch();
    void stopSearch();
    void clearResults();
    void chooseGroupFolder();
    void groupChosen(int index);
    // A press on a row of the result grid; none on the title row or outside the rows.
    void openResultRow(int row);
    bool isSearching() const;

    // The controls, for the tests and the screenshots.
    QLabel *groupLabel() const { return m_groupLabel; }
    QComboBox *groupChoice() const { return m_groupChoice; }
    ImageButton *folderButton() const { return m_folderButton; }
    QComboBox *collectionChoice() const { return m_collectionChoice; }
    QCheckBox *dataCheck() const { return m_dataCheck; }
    QCheckBox *titleCheck() const { return m_titleCheck; }
    QLabel *currentListLabel() const { return m_currentListLabel; }
    QCheckBox *currentListCheck() const { return m_currentListCheck; }
    QLineEdit *searchField() const { return m_searchField; }
    ImageButton *startButton() const { return m_start; }
    ImageButton *breakButton() const { return m_break; }
    ImageButton *clearButton() const { return m_clear; }
    QProgressBar *progressBar() const { return m_progress; }
    QTableWidget *resultGrid() const { return m_grid; }
    QFrame *frame() const { return m_frame; }
    SearchWorker &worker() const { return *m_worker; }
    // The collection folders, position for position with the collection choice.
    const QStringList &collectionFolders() const { return m_folders; }

signals:
    // A search ended, run to its end or stopped; its rows are all shown.
    void searchFinished(bool stopped);

private:
    void build();
    QLabel *addLabel(const QString &text, int left, int top);
    QCheckBox *addCheck(QLabel *label, bool checked);
    ImageButton *addButton(const char *name, int left, int top, int width, int height, const QString &hint);
    void fillFromListPanel();
    void setCollections(const QStringList &names, const QStringList &folders);
    std::vector<SearchCollection> searchRange() const;
    void appendRows(const std::vector<SearchHit> &hits);
    void onFinished(bool stopped);
    void onCurrentListToggled();
    // Loads the collection into the main tree unless the search loaded it last and it is still
    // the open one. False when the user stayed with the open collection.
    bool loadCollectionForSearch(const QString &folder, const QString &displayName);

    Workspace &m_workspace;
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
    QProgressBar *m_progress = nullptr;
    QTableWidget *m_grid = nullptr;
    QFrame *m_frame = nullptr;

    QStringList m_folders;
    QString m_groupFolder;
    QString m_lastLoadedPath;
    // The collections and the text of the search that runs, for the rows it delivers.
    std::vector<SearchCollection> m_running;
    QString m_runningText;
    qint64 m_steps = 0;
};
