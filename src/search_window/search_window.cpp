#include "search_window/search_window.h"

#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "controls/user_choice.h"
#include "controls/window_place.h"
#include "formats/settings_file.h"
#include "model/collection_group_filter.h"
#include "model/collection_group_model.h"
#include "model/collection_list_model.h"
#include "platform/dialogs.h"
#include "search/data_file_list.h"
#include "search/search_hit.h"
#include "search/search_worker.h"
#include "search_window/matching_nodes.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <algorithm>
#include <limits>

namespace {
constexpr int kWidth = 430;
constexpr int kHeight = 430;
constexpr int kRowHeight = 25;
constexpr int kBoxWidth = kWidth - 13;

QComboBox *makeChoice(QWidget *window, int left, int top, const QString &prompt, const QString &hint)
{
    auto *box = new QComboBox(window);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(left, top, kBoxWidth, kRowHeight);
    box->setEditText(prompt);
    box->setToolTip(hint);
    return box;
}

int bottom(const QWidget *w) { return w->y() + w->height(); }
int right(const QWidget *w) { return w->x() + w->width(); }

void enableButton(ImageButton *button, bool enabled)
{
    button->setEnabled(enabled);
    button->showDisabled(!enabled);
}

// The titles of the tree on screen, in tree order, without the cut marker.
void appendTitles(const CollectionModel &model, const QModelIndex &parent, QStringList &out)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out << model.data(index, Qt::EditRole).toString();
        appendTitles(model, index, out);
    }
}

// Collection by collection, so that listing stops at the first that has data files.
bool hasDataFiles(const std::vector<SearchCollection> &range)
{
    return std::any_of(range.begin(), range.end(),
                       [](const SearchCollection &c) { return !buildDataFileList({c}).empty(); });
}

// Fixed texts, not of the text table.
const QString &noDataFilesText()
{
    static const QString text = QStringLiteral("error file");
    return text;
}
} // namespace

SearchWindow::SearchWindow(Workspace &workspace, CollectionCommands &collections, CollectionListPanel &listPanel,
                           QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      m_workspace(workspace),
      m_collections(collections),
      m_listPanel(listPanel),
      m_worker(new SearchWorker(this))
{
    if (listPanel.isBuilt())
        m_layout = listPanel.grouping() ? Layout::Grouping : Layout::List;
    setWindowTitle(tx(Txt::search_caption));
    if (owner) {
        // A point smaller than the main window: the row of labels and check boxes, each label as
        // wide as its text, then fits the fixed width.
        QFont font = owner->font();
        font.setPointSizeF(font.pointSizeF() - 1);
        setFont(font);
        setWindowIcon(owner->windowIcon());
        WindowPlace::settle(*this, *owner, QStringLiteral("search"));
    }
    resize(kWidth, kHeight);
    build();

    connect(m_worker, &SearchWorker::started, this, [this](qint64 steps) {
        m_steps = steps;
        // The bar counts in int; a longer search moves it in proportion.
        m_progress->setRange(0, int(qMin<qint64>(steps, std::numeric_limits<int>::max())));
        m_progress->setValue(0);
    });
    connect(m_worker, &SearchWorker::progressed, this, [this](qint64 done) {
        const qint64 max = m_progress->maximum();
        m_progress->setValue(int(m_steps > max ? double(done) / double(m_steps) * double(max) : double(done)));
    });
    connect(m_worker, &SearchWorker::hitsFound, this, &SearchWindow::appendRows);
    connect(m_worker, &SearchWorker::finished, this, &SearchWindow::onFinished);
}

SearchWindow::~SearchWindow() = default;

QLabel *SearchWindow::addLabel(const QString &text, int left, int top)
{
    auto *label = new QLabel(text, this);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QCheckBox *SearchWindow::addCheck(QLabel *label, bool checked)
{
    auto *box = new QCheckBox(this);
    box->setChecked(checked);
    box->adjustSize();
    box->move(right(label) + 5, label->y() + (label->height() - box->height()) / 2);
    return box;
}

ImageButton *SearchWindow::addButton(const char *name, int left, int top, int width, int height,
                                     const QString &hint)
{
    auto *b = new ImageButton(this);
    b->setObjectName(QLatin1String(name));
    b->setupButton(this, left, top, width, height, QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

void SearchWindow::build()
{
    m_groupLabel = addLabel(tx(Txt::search_in_group), 5, 7);
    int top = bottom(m_groupLabel);
    if (m_layout == Layout::Grouping) {
        m_groupChoice = makeChoice(this, m_groupLabel->x() + 2, top, tx(Txt::search_group_name),
                                   tx(Txt::search_group_of_collection));
        m_groupChoice->setObjectName(QStringLiteral("group_choice"));
        // The groups of the panel's list as they stand, not as they stood when this window was made.
        m_groups = new CollectionGroupModel(*m_listPanel.listModel(), this);
        m_groupCollections = new CollectionGroupFilter(this);
        m_groupCollections->setSourceModel(m_listPanel.listModel());
        m_groupChoice->setModel(m_groups);
        m_groupChoice->setCurrentIndex(-1);
        m_groupChoice->setEditText(tx(Txt::search_group_name));
        keepTheUsersChoice(m_groupChoice, [this] {
            m_groupCollections->clearGroup();
            m_groupChoice->setEditText(tx(Txt::search_group_name));
        });
        connect(m_groupChoice, &QComboBox::activated, this, &SearchWindow::groupChosen);
        top = bottom(m_groupChoice);
    }
    if (m_layout == Layout::GroupFolder) {
        m_folderButton = addButton("BUTT", kWidth - 35, 7, 30, 25, QString());
        connect(m_folderButton, &ImageButton::released, this, &SearchWindow::chooseGroupFolder);
    }
    m_collectionChoice = makeChoice(this, m_groupLabel->x(), top + 6, tx(Txt::search_collection_name),
                                    tx(Txt::search_collection_to_load));
    m_collectionChoice->setObjectName(QStringLiteral("collection_choice"));
    if (m_layout != Layout::GroupFolder) {
        // The collections of the list panel's list, through the same model: with groups those of
        // the group chosen here, without them every line.
        if (m_groupCollections)
            m_collectionChoice->setModel(m_groupCollections);
        else
            m_collectionChoice->setModel(m_listPanel.listModel());
        resetCollectionChoice();
        keepTheUsersChoice(m_collectionChoice,
                           [this] { m_collectionChoice->setEditText(tx(Txt::search_collection_name)); });
    }

    QLabel *dataLabel = addLabel(tx(Txt::search_in_data), 5, bottom(m_collectionChoice) + 5);
    m_dataCheck = addCheck(dataLabel, true);
    QLabel *titleLabel = addLabel(tx(Txt::search_in_list), right(m_dataCheck) + 10, dataLabel->y());
    m_titleCheck = addCheck(titleLabel, false);
    m_currentListLabel = addLabel(tx(Txt::search_in_current_list), right(m_titleCheck) + 10, dataLabel->y());
    m_currentListCheck = addCheck(m_currentListLabel, false);
    m_currentListLabel->setEnabled(false);
    m_currentListCheck->setEnabled(false);
    connect(m_currentListCheck, &QCheckBox::toggled, this, &SearchWindow::onCurrentListToggled);
    const int checkRowBottom = qMax(bottom(dataLabel), bottom(m_dataCheck));

    QLabel *searchLabel = addLabel(tx(Txt::search_string), 5, bottom(dataLabel) + 5);
    m_searchField = new QLineEdit(this);
    m_searchField->setGeometry(right(searchLabel) + 3, searchLabel->y() - 2, kWidth - searchLabel->width() - 15,
                               searchLabel->height() + 4);

    const int buttonTop = bottom(searchLabel) + 6;
    m_start = addButton("START", 5, buttonTop, 40, 20, tx(Txt::search_start));
    m_break = addButton("BREAK", right(m_start) + 5, buttonTop, 40, 20, tx(Txt::search_break));
    m_clear = addButton("CLEAR_LI", right(m_break) + 5, buttonTop, 40, 20, tx(Txt::search_clear));
    if (m_layout == Layout::Grouping)
        enableButton(m_start, false);
    connect(m_start, &ImageButton::released, this, &SearchWindow::startSearch);
    connect(m_break, &ImageButton::released, this, &SearchWindow::stopSearch);
    connect(m_clear, &ImageButton::released, this, &SearchWindow::clearResults);

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(5, bottom(m_start) + 3, kBoxWidth, 15);
    m_progress->setTextVisible(false);
    m_progress->reset();

    m_results = new SearchResultsModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("results"));
    m_view->setModel(m_results);
    const int viewTop = bottom(m_progress) + 3;
    m_view->setGeometry(3, viewTop, kWidth - 6, kHeight - viewTop - 3);
    m_view->setColumnWidth(SearchResultsModel::CollectionColumn, 120);
    m_view->setColumnWidth(SearchResultsModel::TextColumn, 150);
    m_view->setColumnWidth(SearchResultsModel::PathColumn, 150);
    m_view->verticalHeader()->hide();
    // One line of text a row, as in a list.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    // Any mouse button opens the row.
    connect(m_view, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) { openResultRow(index.row()); });

    if (m_layout == Layout::Grouping) {
        m_frame = new QFrame(this);
        m_frame->setFrameShape(QFrame::Box);
        m_frame->setFrameShadow(QFrame::Sunken);
        m_frame->setGeometry(2, 2, kWidth - 6, checkRowBottom + 3 - 2);
        m_frame->lower();
    }
}

void SearchWindow::present()
{
    if (m_layout == Layout::List && !isSearching())
        resetCollectionChoice();
    show();
    raise();
    activateWindow();
}

void SearchWindow::resetCollectionChoice()
{
    m_collectionChoice->setCurrentIndex(-1);
    m_collectionChoice->setEditText(tx(Txt::search_collection_name));
}

bool SearchWindow::isSearching() const { return m_worker->isRunning(); }

std::vector<SearchCollection> SearchWindow::searchRange() const
{
    int first = 0;
    int last = m_collectionChoice->count() - 1;
    if (const int picked = chosenIndex(m_collectionChoice); picked >= 0) {
        first = picked;
        last = picked;
    }
    const CollectionDocument &open = m_workspace.document();
    std::vector<SearchCollection> range;
    for (int i = first; i <= last; ++i) {
        SearchCollection c;
        const QString item = m_collectionChoice->itemText(i);
        // Without the list the choice holds full paths; the rows name the folder only.
        c.displayName = m_layout == Layout::GroupFolder ? QFileInfo(item).fileName() : item;
        c.folder = QDir::cleanPath(m_collectionChoice->itemData(i, CollectionListModel::FolderRole).toString());
        // The tree on screen with edits not yet written is searched as the user sees it.
        if (open.isTreeModified() && m_workspace.tree() && c.folder == open.folder()) {
            QStringList titles;
            appendTitles(m_workspace.model(), QModelIndex(), titles);
            c.shownTitles = titles;
        }
        range.push_back(std::move(c));
    }
    return range;
}

void SearchWindow::startSearch()
{
    if (isSearching())
        return;
    if (m_layout == Layout::Grouping && chosenIndex(m_groupChoice) < 0)
        return;
    const QString text = m_searchField->text();
    if (text.isEmpty()) {
        m_workspace.dialogs().message(tx(Txt::search_empty));
        return;
    }
    if (m_collectionChoice->count() == 0)
        return;
    if (m_currentListCheck->isChecked()) {
        if (CollectionTree *tree = m_workspace.tree())
            selectMatchingNodes(*tree, m_workspace.model(), text, NodeMatch::Title);
        return;
    }
    SearchRequest request;
    request.text = text;
    request.collections = searchRange();
    request.data = m_dataCheck->isChecked();
    request.titles = m_titleCheck->isChecked();
    // Also with the titles alone: a range without data files is taken for a wrong choice.
    if (!hasDataFiles(request.collections)) {
        m_workspace.dialogs().message(noDataFilesText());
        return;
    }
    m_running = request.collections;
    m_runningText = text;
    m_worker->start(std::move(request));
}

void SearchWindow::stopSearch() { m_worker->stop(); }

void SearchWindow::appendRows(const std::vector<SearchHit> &hits)
{
    m_results->append(hits, m_running, m_runningText);
}

void SearchWindow::onFinished(bool stopped)
{
    m_collectionChoice->setCurrentIndex(-1);
    m_collectionChoice->setEditText(tx(Txt::search_collection_name));
    m_running.clear();
    emit searchFinished(stopped);
}

void SearchWindow::clearResults()
{
    m_results->clear();
    // The next opened row reads its collection again.
    m_lastLoadedPath.clear();
    m_progress->reset();
}

void SearchWindow::chooseGroupFolder()
{
    const QString start = m_groupFolder.isEmpty() ? m_workspace.settings().path_data : m_groupFolder;
    const QString chosen = m_workspace.dialogs().folder(tx(Txt::choose_group_title), start);
    if (chosen.isEmpty())
        return;
    const QDir group(chosen);
    if (QFileInfo(group.filePath(QStringLiteral("Res"))).isDir()) {
        m_workspace.dialogs().message(tx(Txt::not_group_folder));
        return;
    }
    m_groupFolder = QDir::cleanPath(chosen);
    m_groupLabel->clear();
    m_groupLabel->adjustSize();
    QStringList folders;
    for (const QString &name : group.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << QDir::cleanPath(group.filePath(name));
    // Each collection shown by its full path, which is its folder too.
    m_collectionChoice->clear();
    m_collectionChoice->addItems(folders);
    for (int i = 0; i < m_collectionChoice->count(); ++i)
        m_collectionChoice->setItemData(i, folders.at(i), CollectionListModel::FolderRole);
    resetCollectionChoice();
    if (folders.isEmpty())
        return;
    m_groupLabel->setText(tx(Txt::search_in_group) + QStringLiteral("   ") + group.dirName());
    m_groupLabel->adjustSize();
}

void SearchWindow::groupChosen(int index)
{
    if (!m_groups || index < 0 || index >= m_groups->rowCount())
        return;
    const QString group = m_groups->group(index);
    m_groupCollections->setGroup(group);
    resetCollectionChoice();
    // The list panel shows the same group.
    m_listPanel.chooseGroup(group);
    enableButton(m_start, true);
}

bool SearchWindow::loadCollectionForSearch(const QString &folder, const QString &displayName)
{
    const QString path = QDir::cleanPath(folder);
    if (m_workspace.tree() && !m_lastLoadedPath.isEmpty() && m_lastLoadedPath == path &&
        m_workspace.document().folder() == path)
        return true;
    // Through the collection commands: what is pending in the open collection is saved first.
    if (!m_collections.openCollection(path, m_layout == Layout::GroupFolder ? QString() : displayName))
        return false;
    m_lastLoadedPath = path;
    return true;
}

void SearchWindow::openResultRow(int row)
{
    if (row < 0 || row >= m_results->rowCount())
        return;
    // A copy: opening may ask the user, and rows that arrive meanwhile move the others.
    const SearchResult result = m_results->result(row);
    if (!loadCollectionForSearch(result.folder, result.collection))
        return;
    CollectionTree *tree = m_workspace.tree();
    if (!tree)
        return;
    tree->show();
    if (result.fileName.isEmpty())
        selectMatchingNodes(*tree, m_workspace.model(), result.searched, NodeMatch::Title);
    else
        selectMatchingNodes(*tree, m_workspace.model(), result.fileName, NodeMatch::DataFileName);
    m_currentListLabel->setEnabled(true);
    m_currentListCheck->setEnabled(true);
}

void SearchWindow::onCurrentListToggled()
{
    if (CollectionTree *tree = m_workspace.tree())
        tree->show();
}
