/*
 * Lists the conflict copies, shows the file and its copy side by side and carries out the user's
 * choice between them. The rows come from the tracker: its copiesChanged signal runs fillList(),
 * which ends in showCurrent(). The three keep methods move files on disk and then have the tracker
 * look again, or the whole collection opened again, rather than editing the list themselves. Since
 * fillList() replaces m_copies, a pointer from current() must not be used after anything that can
 * lead to a refresh.
 */
#include "conflicts_window.h"

#include "conflict_tracker.h"

#include "formats/plain_text_file.h"
#include "model/collection_folder.h"
#include "model/rtf_text_document.h"
#include "model/trash_can.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "store/collection_commands.h"
#include "store/document_reports.h"
#include "store/node_data_store.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>

namespace {

// Paths of conflict copies are relative to the collection folder. One that starts with this prefix
// is a data file; the rest are treated as the tree file throughout this window.
const QString &resPrefix()
{
    static const QString prefix = CollectionFolder::resFolderName() + QLatin1Char('/');
    return prefix;
}

// The box starts without a parent and takes over the caption and the view through its layout; it
// gets its own parent when the window's layout takes it in.
QWidget *labelled(const QString &caption, QTextEdit *view)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption));
    layout->addWidget(view);
    view->setReadOnly(true);
    return box;
}

} // namespace

ConflictsWindow::ConflictsWindow(Workspace &workspace, NodeDataStore &nodeData, TreeUndo &undo,
                                 DocumentReports &reports, Dialogs &dialogs, CollectionCommands &collections,
                                 ConflictTracker &tracker, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_workspace(workspace),
      m_nodeData(nodeData),
      m_undo(undo),
      m_reports(reports),
      m_dialogs(dialogs),
      m_collections(collections),
      m_tracker(tracker)
{
    setWindowTitle(tx(Txt::conflicts_title));
    // Closing deletes the window, so a plain pointer to it is dead from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    m_list = new QTableWidget(0, 3);
    m_list->setHorizontalHeaderLabels(
        {tx(Txt::conflicts_column_node), tx(Txt::conflicts_column_date), tx(Txt::conflicts_column_machine)});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_fileView = new QTextEdit;
    m_copyView = new QTextEdit;
    m_keepFile = new QPushButton(tx(Txt::conflicts_keep_file));
    m_keepCopy = new QPushButton(tx(Txt::conflicts_keep_copy));
    m_keepBoth = new QPushButton(tx(Txt::conflicts_keep_both));

    auto *versions = new QHBoxLayout;
    versions->addWidget(labelled(tx(Txt::conflicts_in_file), m_fileView));
    versions->addWidget(labelled(tx(Txt::conflicts_copy), m_copyView));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_keepFile);
    buttons->addWidget(m_keepCopy);
    buttons->addWidget(m_keepBoth);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(versions, 2);
    layout->addLayout(buttons);

    connect(m_list, &QTableWidget::currentCellChanged, this, &ConflictsWindow::showCurrent);
    connect(m_keepFile, &QPushButton::clicked, this, &ConflictsWindow::keepFile);
    connect(m_keepCopy, &QPushButton::clicked, this, &ConflictsWindow::keepCopy);
    connect(m_keepBoth, &QPushButton::clicked, this, &ConflictsWindow::keepBoth);
    connect(&m_tracker, &ConflictTracker::copiesChanged, this, &ConflictsWindow::fillList);
    fillList();
    resize(800, 600);
}

QString ConflictsWindow::path(const QString &relative) const
{
    return QDir(m_workspace.document().folder()).filePath(relative);
}

// Walks the tree depth first and stops at every level once a node's data file name matches the
// path without its prefix. Null means the tree file, or a data file that no node uses.
TreeNode *ConflictsWindow::nodeOf(const ConflictCopy &copy) const
{
    if (!copy.original.startsWith(resPrefix()))
        return nullptr;
    const QString name = copy.original.mid(resPrefix().size());
    const CollectionModel &model = m_workspace.model();
    TreeNode *found = nullptr;
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0, rows = model.rowCount(parent); row < rows && !found; ++row) {
            const QModelIndex at = model.index(row, 0, parent);
            TreeNode *node = model.nodeFromIndex(at);
            if (node->hasData() && node->data()->fileName() == name)
                found = node;
            else
                walk(at);
        }
    };
    walk(QModelIndex());
    return found;
}

void ConflictsWindow::fillList()
{
    // The choice is remembered by the copy's path, because rows shift, and read before m_copies is
    // replaced. With B chosen among A, B and C, B is found again at row 0 once A is gone; if B
    // itself is gone, the first row is chosen.
    const QString chosen = current() ? current()->copy : QString();
    m_copies = m_tracker.copies();
    // Without this, changing the rows would call showCurrent() in the middle of filling. It is
    // called once at the end instead, which also refreshes the views when the row number stays the
    // same.
    const QSignalBlocker quiet(m_list);
    m_list->setRowCount(int(m_copies.size()));
    int chosenRow = m_copies.empty() ? -1 : 0;
    for (int row = 0; row < int(m_copies.size()); ++row) {
        const ConflictCopy &c = m_copies[size_t(row)];
        const TreeNode *node = nodeOf(c);
        // The node's caption if there is one, else the path of a data file without a node, else
        // the text for the tree file.
        const QString title = node ? node->caption()
                                   : c.original.startsWith(resPrefix()) ? c.original : tx(Txt::conflicts_tree_file);
        m_list->setItem(row, 0, new QTableWidgetItem(title));
        m_list->setItem(row, 1, new QTableWidgetItem(c.when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
        m_list->setItem(row, 2, new QTableWidgetItem(c.device.isEmpty() ? tx(Txt::conflicts_this_program) : c.device));
        if (c.copy == chosen)
            chosenRow = row;
    }
    m_list->setCurrentCell(chosenRow, 0);
    showCurrent();
}

// The pointer goes into m_copies and holds only until the next fillList(). Null when no row is
// chosen.
const ConflictCopy *ConflictsWindow::current() const
{
    const int row = m_list ? m_list->currentRow() : -1;
    return row >= 0 && row < int(m_copies.size()) ? &m_copies[size_t(row)] : nullptr;
}

void ConflictsWindow::showVersion(QTextEdit *view, const QString &relative) const
{
    view->clear();
    QByteArray bytes;
    if (readFileWhole(path(relative), &bytes) != 0) {
        view->setPlainText(tx(Txt::conflicts_unreadable).arg(relative));
        return;
    }
    // The tree file is shown as its raw text, not as a tree.
    if (!relative.startsWith(resPrefix())) {
        view->setPlainText(QString::fromUtf8(bytes));
        return;
    }
    const QString name = relative.mid(resPrefix().size());
    // The first two characters of the file name after the prefix give the kind, and so the way to
    // read the bytes. Anything that is not text is shown only by its size in bytes.
    switch (dataKindFromCode(QStringView(name).left(2))) {
    case DataKind::PlainText:
        view->setPlainText(readPlainTextFile(bytes).lines.join(QLatin1Char('\n')));
        break;
    case DataKind::FormattedText:
        loadRtfIntoDocument(bytes, view->document());
        break;
    case DataKind::Images:
    case DataKind::None:
        view->setPlainText(tx(Txt::conflicts_pictures).arg(bytes.size()));
        break;
    }
}

void ConflictsWindow::showCurrent()
{
    const ConflictCopy *c = current();
    m_keepFile->setEnabled(c);
    m_keepCopy->setEnabled(c);
    // A second tree has no place beside the first.
    m_keepBoth->setEnabled(c && nodeOf(*c));
    // Without a choice the views are emptied, or they would go on showing the copy chosen before.
    if (!c) {
        m_fileView->clear();
        m_copyView->clear();
        return;
    }
    showVersion(m_fileView, c->original);
    showVersion(m_copyView, c->copy);
}

// False means the user has been told and the caller has to stop there.
bool ConflictsWindow::trash(const QString &relative)
{
    if (moveToTrashIfUsable(path(relative)))
        return true;
    m_dialogs.message(tx(Txt::conflicts_not_kept) + path(relative));
    return false;
}

// Only the selected node is loaded again at once. Null is allowed, for a data file that no node
// uses.
void ConflictsWindow::reshow(TreeNode *node)
{
    if (!node)
        return;
    // A viewer kept from before holds the version that was not kept.
    m_workspace.viewers().release(node);
    if (node == m_workspace.selectedNode())
        m_nodeData.showNodeData(nullptr, node);
}

void ConflictsWindow::keepFile()
{
    // c is not used after the refresh, which can replace the list it points into.
    if (const ConflictCopy *c = current(); c && trash(c->copy))
        m_tracker.refresh();
}

void ConflictsWindow::keepCopy()
{
    const ConflictCopy *c = current();
    if (!c)
        return;
    // Taken by value: a refresh during the steps below would replace m_copies and leave c pointing
    // at nothing.
    const ConflictCopy chosen = *c;
    // What waits on screen is saved first, so that the choice is made between files alone.
    m_nodeData.savePendingChanges();
    // The original has to leave first, because QFile::rename() does not overwrite an existing
    // file.
    if (!trash(chosen.original))
        return;
    const QString into = path(chosen.original);
    if (!QFile::rename(path(chosen.copy), into)) {
        m_reports.showFileError(FileError::None, into);
        return;
    }
    if (chosen.original.startsWith(resPrefix())) {
        // The new content came in by a rename, so the document is given the bytes read back from
        // disk. If they cannot be read, that is skipped and the node is still shown again.
        QByteArray bytes;
        if (readFileWhole(into, &bytes) == 0)
            m_workspace.document().recordFile(into, bytes);
        reshow(nodeOf(chosen));
        m_tracker.refresh();
    } else {
        // Another tree: the collection is read again from it.
        m_collections.openCollection(m_workspace.document().folder());
    }
}

// Gives the copy a node of its own, right after the one it conflicts with and of the same kind. A
// node without a parent is refused, as the new node is added under the same parent.
void ConflictsWindow::keepBoth()
{
    const ConflictCopy *c = current();
    TreeNode *node = c ? nodeOf(*c) : nullptr;
    if (!node || !node->parent())
        return;
    const ConflictCopy chosen = *c;
    m_nodeData.savePendingChanges();
    const QString folder = m_workspace.document().folder();
    // There is data to copy from, since nodeOf() only finds nodes that have some.
    const NodeDataRef ref = *node->data();
    const QString name = CollectionFolder::newDataFileName(folder, ref.kindCode());
    TreeUndo &undo = m_undo;
    TreeNode *second = undo.addSubsection(node->parent());
    if (!second)
        return;
    // Moves the new node up until it stands just below the first: added at row 5 with the first at
    // row 1, it takes three moves to row 2. A refused move ends the loop.
    while (second->row() > node->row() + 1 && undo.moveUp(second)) {
    }
    undo.rename(second, tx(Txt::conflicts_second_caption).arg(node->caption()));
    undo.setNodeData(second, ref.kind());
    const QString into = CollectionFolder::dataFilePath(folder, ref.kindCode() + QLatin1Char('@') + name);
    if (!QFile::rename(path(chosen.copy), into)) {
        m_reports.showFileError(FileError::None, into);
        return;
    }
    // The node gets its file name, and the tree file is written, only after the copy has been
    // renamed to it, so the tree is not saved here with a name that has no file.
    m_workspace.document().setDataFileName(second, name);
    m_reports.writeTreeFile();
    m_tracker.refresh();
}
