#include "search_window/search_window.h"

#include "collection_list/collection_list_panel.h"
#include "controls/image_button.h"
#include "controls/label_name.h"
#include "controls/user_choice.h"
#include "controls/window_place.h"
#include "formats/settings_file.h"
#include "model/collection_group_filter.h"
#include "model/collection_group_model.h"
#include "model/collection_list_model.h"
#include "model/file_error_text.h"
#include "model/read_problem_text.h"
#include "platform/dialogs.h"
#include "platform/file_error.h"
#include "platform/qt/anchors.h"
#include "search/data_file_list.h"
#include "search/search_hit.h"
#include "search/search_text.h"
#include "search/search_worker.h"
#include "search_window/matching_nodes.h"
#include "search_window/search_results_view.h"
#include "search_window/viewer_match.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QConcatenateTablesProxyModel>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {
constexpr int kWidth = 430;
constexpr int kHeight = 430;
constexpr int kRowHeight = 25;
constexpr int kBoxWidth = kWidth - 13;
// Below this the row of check boxes and the buttons no longer fit, nor a few rows of results.
constexpr int kMinimumHeight = 330;
constexpr int kPreviewLines = 3;
constexpr int kTextColumnWidth = 150;
constexpr int kSkipLines = 4;

QComboBox *makeChoice(QWidget *window, int left, int top, const QString &prompt, const QString &hint)
{
    auto *box = new QComboBox(window);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(left, top, kBoxWidth, kRowHeight);
    box->setEditText(prompt);
    box->setToolTip(hint);
    // The prompt names the box for a screen reader, whatever it shows; the hint describes it.
    box->setAccessibleName(prompt);
    box->lineEdit()->setAccessibleName(prompt);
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
    // A node goes in before its children, which gives tree order. The first call passes an invalid
    // index, the root of the model.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out << model.data(index, Qt::EditRole).toString();
        appendTitles(model, index, out);
    }
}

// Collection by collection, so that listing stops at the first that has data files.
bool hasDataFiles(const std::vector<SearchCollection> &range)
{
    // This listing runs on the window's thread and is thrown away; the worker lists the folders
    // again when it searches the data.
    return std::any_of(range.begin(), range.end(),
                       [](const SearchCollection &c) { return !buildDataFileList({c}).empty(); });
}

// Fixed texts, not of the text table.
const QString &noDataFilesText()
{
    static const QString text = QStringLiteral("error file");
    return text;
}

// One line for what a search could not read whole, so that its hits may be missing.
QString skipLine(const SearchSkip &skip)
{
    const QString path = QDir::toNativeSeparators(skip.path);
    switch (skip.what) {
    case SearchSkip::What::DataFolder:
        return tx(Txt::search_skipped_folder)
            .arg(path, skip.fileError == FileError::NotRegular ? tx(Txt::system_error_not_folder)
                                                               : fileErrorText(skip.fileError));
    case SearchSkip::What::TreeFile:
        if (!skip.fileError)
            return tx(Txt::search_skipped_titles_from).arg(path, readProblemText(skip.problem));
        return tx(Txt::search_skipped_titles).arg(path, fileErrorText(skip.fileError));
    case SearchSkip::What::DataFile:
        break;
    }
    return tx(Txt::search_skipped_file).arg(path, fileErrorText(skip.fileError));
}
} // namespace

SearchWindow::SearchWindow(Workspace &workspace, const SettingsFile &settings, Dialogs &dialogs,
                           CollectionCommands &collections, CollectionListPanel &listPanel, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint),
      m_workspace(workspace),
      m_settings(settings),
      m_dialogs(dialogs),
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
    setMinimumSize(kWidth, kMinimumHeight);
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
    connect(m_worker, &SearchWorker::skipped, this, &SearchWindow::appendSkips);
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
    nameByLabel(label, box);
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
        // "Все группы", then the groups of the panel's list as they stand, not as they stood when
        // this window was made.
        m_groups = new CollectionGroupModel(*m_listPanel.listModel(), this);
        m_allGroups = new QStringListModel(QStringList{tx(Txt::search_all_groups)}, this);
        auto *choices = new QConcatenateTablesProxyModel(this);
        choices->addSourceModel(m_allGroups);
        choices->addSourceModel(m_groups);
        m_groupCollections = new CollectionGroupFilter(this);
        m_groupCollections->setSourceModel(m_listPanel.listModel());
        m_groupChoice->setModel(choices);
        m_groupChoice->setCurrentIndex(-1);
        m_groupChoice->setEditText(tx(Txt::search_group_name));
        keepTheUsersChoice(m_groupChoice, [this] {
            m_groupCollections->clearGroup();
            m_groupChoice->setEditText(tx(Txt::search_group_name));
        });
        connect(m_groupChoice, &QComboBox::activated, this, &SearchWindow::groupChosen);
        setAnchors(m_groupChoice, AnchorLeft | AnchorTop | AnchorRight);
        top = bottom(m_groupChoice);
    }
    if (m_layout == Layout::GroupFolder) {
        m_folderButton = addButton("BUTT", kWidth - 35, 7, 30, 25, QString());
        // It shows no hint, but a screen reader needs to say what it does.
        m_folderButton->setAccessibleName(tx(Txt::search_choose_folder));
        connect(m_folderButton, &ImageButton::released, this, &SearchWindow::chooseGroupFolder);
        setAnchors(m_folderButton, AnchorTop | AnchorRight);
    }
    m_collectionChoice = makeChoice(this, m_groupLabel->x(), top + 6, tx(Txt::search_collection_name),
                                    tx(Txt::search_collection_to_load));
    m_collectionChoice->setObjectName(QStringLiteral("collection_choice"));
    setAnchors(m_collectionChoice, AnchorLeft | AnchorTop | AnchorRight);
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
    nameByLabel(searchLabel, m_searchField);
    setAnchors(m_searchField, AnchorLeft | AnchorTop | AnchorRight);
    // Return in the field starts the search, as START does.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        if (m_start->isEnabled())
            startSearch();
    });

    const int buttonTop = bottom(searchLabel) + 6;
    m_start = addButton("START", 5, buttonTop, 40, 20, tx(Txt::search_start));
    m_break = addButton("BREAK", right(m_start) + 5, buttonTop, 40, 20, tx(Txt::search_break));
    m_clear = addButton("CLEAR_LI", right(m_break) + 5, buttonTop, 40, 20, tx(Txt::search_clear));
    if (m_layout == Layout::Grouping)
        enableButton(m_start, false);
    connect(m_start, &ImageButton::released, this, &SearchWindow::startSearch);
    connect(m_break, &ImageButton::released, this, &SearchWindow::stopSearch);
    connect(m_clear, &ImageButton::released, this, &SearchWindow::clearResults);

    m_matchCase = new QCheckBox(tx(Txt::search_match_case), this);
    m_matchCase->setObjectName(QStringLiteral("match_case"));
    m_matchCase->adjustSize();
    m_matchCase->move(right(m_clear) + 10, buttonTop + (20 - m_matchCase->height()) / 2);
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { emit caseMatchChanged(caseMatch()); });
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("search_status"));
    m_status->setGeometry(right(m_matchCase) + 10, buttonTop, kWidth - right(m_matchCase) - 15, 20);
    setAnchors(m_status, AnchorLeft | AnchorTop | AnchorRight);

    m_progress = new QProgressBar(this);
    m_progress->setGeometry(5, bottom(m_start) + 3, kBoxWidth, 15);
    m_progress->setTextVisible(false);
    m_progress->reset();
    m_progress->setAccessibleName(tx(Txt::search_progress));
    setAnchors(m_progress, AnchorLeft | AnchorTop | AnchorRight);

    // The results take what the window has left, the preview of a row and what was not searched
    // under them.
    auto *lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("results_area"));
    const int lowerTop = bottom(m_progress) + 3;
    lower->setGeometry(3, lowerTop, kWidth - 6, kHeight - lowerTop - 3);
    setAnchors(lower, AnchorAll);
    auto *column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    m_results = new SearchResultsModel(this);
    m_view = new SearchResultsView(lower);
    m_view->setObjectName(QStringLiteral("results"));
    m_view->setAccessibleName(tx(Txt::search_results));
    m_view->setModel(m_results);
    m_view->setColumnWidth(SearchResultsModel::CollectionColumn, 120);
    m_view->setColumnWidth(SearchResultsModel::TextColumn, kTextColumnWidth);
    m_view->setColumnWidth(SearchResultsModel::PathColumn, 150);
    m_view->verticalHeader()->hide();
    // One line of text a row, as in a list.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    // The arrows go from row to row; Tab leaves the results, as it leaves every other control.
    m_view->setTabKeyNavigation(false);
    // Any mouse button opens the row, and so does Return on the current one.
    connect(m_view, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) { openResultRow(index.row()); });
    connect(m_view, &SearchResultsView::rowChosen, this, &SearchWindow::openResultRow);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showPreview(current.isValid() ? current.row() : -1); });
    column->addWidget(m_view, 1);

    // The whole line of the current row, which its column may show only in part.
    m_preview = new QPlainTextEdit(lower);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAccessibleName(tx(Txt::search_line_found));
    m_preview->setReadOnly(true);
    m_preview->setFocusPolicy(Qt::ClickFocus);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const int lineHeight = m_preview->fontMetrics().lineSpacing();
    const QMargins margins = m_preview->contentsMargins();
    m_preview->setFixedHeight(kPreviewLines * lineHeight + 2 * int(m_preview->document()->documentMargin())
                              + margins.top() + margins.bottom());
    column->addWidget(m_preview);

    m_skips = new QListWidget(lower);
    m_skips->setObjectName(QStringLiteral("skipped"));
    m_skips->setAccessibleName(tx(Txt::search_not_searched));
    m_skips->setMaximumHeight(kSkipLines * m_skips->fontMetrics().lineSpacing() + 8);
    // Wrapped: the reason ends the line, after a path that may be long.
    m_skips->setWordWrap(true);
    m_skips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_skips->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_skips->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_skips->hide();
    column->addWidget(m_skips);

    if (m_layout == Layout::Grouping) {
        m_frame = new QFrame(this);
        m_frame->setFrameShape(QFrame::Box);
        m_frame->setFrameShadow(QFrame::Sunken);
        m_frame->setGeometry(2, 2, kWidth - 6, checkRowBottom + 3 - 2);
        m_frame->lower();
        setAnchors(m_frame, AnchorLeft | AnchorTop | AnchorRight);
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

CaseMatch SearchWindow::caseMatch() const
{
    return m_matchCase->isChecked() ? CaseMatch::Exact : CaseMatch::Folded;
}

QTableView *SearchWindow::resultView() const { return m_view; }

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
        m_dialogs.message(tx(Txt::search_empty));
        return;
    }
    if (m_collectionChoice->count() == 0)
        return;
    if (m_currentListCheck->isChecked()) {
        if (CollectionTree *tree = m_workspace.tree())
            showFound(selectMatchingNodes(*tree, m_workspace.model(), SearchText(text, caseMatch()), NodeMatch::Title));
        return;
    }
    SearchRequest request;
    request.text = text;
    request.match = caseMatch();
    request.collections = searchRange();
    request.data = m_dataCheck->isChecked();
    request.titles = m_titleCheck->isChecked();
    // Also with the titles alone: a range without data files is taken for a wrong choice.
    if (!hasDataFiles(request.collections)) {
        m_dialogs.message(noDataFilesText());
        return;
    }
    m_running = request.collections;
    m_runningText = text;
    m_runningMatch = request.match;
    m_runningHits = 0;
    // What was not searched is said again for each search.
    m_skips->clear();
    m_skips->hide();
    m_view->horizontalScrollBar()->setValue(0);
    // While it runs, no hit yet is no answer yet.
    m_status->clear();
    m_worker->start(std::move(request));
}

void SearchWindow::stopSearch() { m_worker->stop(); }

void SearchWindow::appendRows(const std::vector<SearchHit> &hits)
{
    m_results->append(hits, m_running, m_runningText, m_runningMatch);
    m_runningHits += qint64(hits.size());
    if (m_runningHits > 0)
        showFound(m_runningHits);
}

void SearchWindow::appendSkips(const std::vector<SearchSkip> &skips)
{
    for (const SearchSkip &skip : skips) {
        const QString line = skipLine(skip);
        auto *item = new QListWidgetItem(line, m_skips);
        item->setToolTip(line);
    }
    m_skips->setVisible(m_skips->count() > 0);
}

void SearchWindow::onFinished(bool stopped)
{
    m_collectionChoice->setCurrentIndex(-1);
    m_collectionChoice->setEditText(tx(Txt::search_collection_name));
    m_running.clear();
    showFound(m_runningHits);
    emit searchFinished(stopped);
}

void SearchWindow::showFound(qint64 count)
{
    m_status->setText(count > 0 ? tx(Txt::search_found).arg(count) : tx(Txt::nothing_found));
}

void SearchWindow::showPreview(int row)
{
    m_preview->clear();
    m_preview->setExtraSelections({});
    if (row < 0 || row >= m_results->rowCount())
        return;
    const SearchResult &result = m_results->result(row);
    m_preview->setPlainText(result.text);
    const qsizetype at = SearchText(result.searched, result.match).indexIn(result.text);
    if (at < 0)
        return;
    // The match stands out, and a long line is scrolled to it.
    QTextEdit::ExtraSelection match;
    match.cursor = QTextCursor(m_preview->document());
    match.cursor.setPosition(int(at));
    match.cursor.setPosition(int(at + result.searched.size()), QTextCursor::KeepAnchor);
    match.format.setFontWeight(QFont::Bold);
    match.format.setBackground(palette().color(QPalette::Highlight));
    match.format.setForeground(palette().color(QPalette::HighlightedText));
    m_preview->setExtraSelections({match});
    QTextCursor caret(m_preview->document());
    caret.setPosition(int(at));
    m_preview->setTextCursor(caret);
    m_preview->ensureCursorVisible();
}

void SearchWindow::clearResults()
{
    m_results->clear();
    // The next opened row reads its collection again.
    m_lastLoadedPath.clear();
    m_progress->reset();
    m_status->clear();
    m_skips->clear();
    m_skips->hide();
    m_view->horizontalScrollBar()->setValue(0);
}

void SearchWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTextColumn();
}

void SearchWindow::fitTextColumn()
{
    if (!m_view)
        return;
    // What the window grows by goes to the text found; the other columns keep their width.
    m_view->setColumnWidth(SearchResultsModel::TextColumn, kTextColumnWidth + qMax(0, width() - kWidth));
}

void SearchWindow::chooseGroupFolder()
{
    const QString start = m_groupFolder.isEmpty() ? m_settings.path_data : m_groupFolder;
    const QString chosen = m_dialogs.folder(tx(Txt::choose_group_title), start);
    if (chosen.isEmpty())
        return;
    const QDir group(chosen);
    if (QFileInfo(group.filePath(QStringLiteral("Res"))).isDir()) {
        m_dialogs.message(tx(Txt::not_group_folder));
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
    if (!m_groups || index < 0 || index >= m_allGroups->rowCount() + m_groups->rowCount())
        return;
    if (index < m_allGroups->rowCount()) {
        // The list panel has no such choice; it stays with the group it shows.
        m_groupCollections->setAllGroups();
    } else {
        const QString group = m_groups->group(index - m_allGroups->rowCount());
        m_groupCollections->setGroup(group);
        // The list panel shows the same group.
        m_listPanel.chooseGroup(group);
    }
    resetCollectionChoice();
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
    if (result.fileName.isEmpty()) {
        selectMatchingNodes(*tree, m_workspace.model(), SearchText(result.searched, result.match), NodeMatch::Title);
    } else {
        selectMatchingNodes(*tree, m_workspace.model(), SearchText(result.fileName, CaseMatch::Exact),
                            NodeMatch::DataFileName);
        selectMatchInText(result);
    }
    m_currentListLabel->setEnabled(true);
    m_currentListCheck->setEnabled(true);
}

void SearchWindow::selectMatchInText(const SearchResult &result)
{
    QWidget *viewer = m_workspace.shownViewer();
    // The viewer's first line that holds the text is the line of the row.
    selectInViewer(viewer, SearchText(result.searched, result.match), 0, 1);
}

// Runs on checking and unchecking alike and only brings the tree into view; matching waits for
// startSearch.
void SearchWindow::onCurrentListToggled()
{
    if (CollectionTree *tree = m_workspace.tree())
        tree->show();
}
