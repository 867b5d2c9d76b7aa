/*
 * Finds out when the open collection's files no longer match what the program recorded of them,
 * and brings screen and disk together again. Folder events, gathered by a short timer, and the
 * return to the application both lead to check, which handles the tree file and then the data of
 * nodes that have viewers. A side without pending edits gives way to the file; where both changed,
 * the user chooses, and the other version is kept beside the file. The file records decide, not
 * the events, so an event without a real change does nothing.
 */
#include "store/outside_changes.h"

#include "formats/plain_text_file.h"
#include "formats/rtf_plain_text.h"
#include "model/collection_folder.h"
#include "model/document/file_replace.h"
#include "model/sync_tool_files.h"
#include "model/tree_node.h"
#include "platform/dialogs.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"
#include "store/document_reports.h"
#include "store/node_data_store.h"
#include "store/workspace.h"
#include "controls/notice_window.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace {

// A node named by the captions from its section down: it is found again in a tree read anew
// where rows moved.
using CaptionPath = QStringList;

// Walks up to the section and puts each caption in front: node C under B in section A gives A, B,
// C. A null node gives an empty path.
CaptionPath captionPath(const TreeNode *node)
{
    CaptionPath path;
    for (; node; node = node->parent())
        path.prepend(node->caption());
    return path;
}

// Goes down one level per caption and gives null as soon as one is not found, or when the path is
// empty. Among siblings with the same caption the first one is taken.
TreeNode *nodeAt(const CollectionModel &model, const CaptionPath &path)
{
    TreeNode *found = nullptr;
    for (const QString &caption : path) {
        const int count = found ? found->childCount() : model.sectionCount();
        TreeNode *next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            TreeNode *candidate = found ? found->child(i) : model.section(i);
            if (candidate->caption() == caption)
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

// The fields are filled by position, so their order must match the struct.
VersionQuestion question(const QString &text)
{
    return {text, tx(Txt::version_keep_mine), tx(Txt::version_take_theirs), tx(Txt::version_compare),
            tx(Txt::version_mine), tx(Txt::version_theirs)};
}

// A data file's text as the user would read it, for the comparison.
QString readableData(const TreeNode *node, const QByteArray &bytes)
{
    // The node must have data. Kinds without text give an empty string, so the comparison then has
    // nothing to show for the file.
    switch (node->data()->kind()) {
    case DataKind::PlainText: return readPlainTextFile(bytes).lines.join(QLatin1Char('\n'));
    case DataKind::FormattedText: return rtfToPlainText(bytes).text;
    default: return QString();
    }
}

QString readableViewer(const QWidget *viewer)
{
    // The two editor classes are not derived from each other, so each needs its own cast. A null
    // viewer fails both and gives an empty string.
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(viewer))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(viewer))
        return rich->toPlainText();
    return QString();
}

} // namespace

OutsideChanges::OutsideChanges(Workspace &workspace, NodeDataStore &nodeData, DocumentReports &reports,
                               Dialogs &dialogs)
    : m_workspace(workspace), m_nodeData(nodeData), m_reports(reports), m_dialogs(dialogs)
{
    m_settle.setSingleShot(true);
    // Each event starts the wait again: events at 0, 30 and 60 ms lead to one check at 110 ms. A
    // program that writes a file in several steps thus causes fewer checks.
    m_settle.setInterval(50);
    connect(&m_settle, &QTimer::timeout, this, &OutsideChanges::check);
    connect(&m_watcher, &FolderWatcher::fileChanged, this, &OutsideChanges::fileChanged);
    // Coming back to the program checks as well, which also finds changes that brought no folder
    // event.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                check();
        });
    }
}

void OutsideChanges::watchCollection()
{
    const QString folder = m_workspace.document().folder();
    if (folder.isEmpty())
        return stopWatching();
    // Res may not exist yet; fileChanged calls this again when it appears.
    m_watcher.watch({folder, CollectionFolder::resPath(folder)});
}

void OutsideChanges::stopWatching()
{
    // A check still waiting in the timer must not run once watching has ended.
    m_settle.stop();
    m_watcher.watch({});
}

void OutsideChanges::fileChanged(const QString &folder, const QString &fileName)
{
    // This comes before the filter below, which drops conflict copies as well.
    if (isConflictCopy(fileName))
        emit conflictCopyChanged();
    // A sync tool's files, our own temporary files and second versions change nothing shown.
    if (isSyncToolFile(fileName) || isConflictCopy(fileName) || isSaveLeftover(fileName))
        return;
    // Res made after the collection opened is watched from now on.
    if (fileName == CollectionFolder::resFolderName() && QDir::cleanPath(folder) == m_workspace.document().folder())
        watchCollection();
    m_settle.start();
}

void OutsideChanges::check()
{
    // The dialogs opened during a check run an event loop of their own, in which the timer or an
    // activation can call this again; the flag turns such a call away.
    if (m_checking || !m_workspace.tree() || m_workspace.document().folder().isEmpty())
        return;
    const QScopedValueRollback checking(m_checking, true);
    // The tree goes first because reading it anew replaces nodes and drops their viewers; the data
    // check then works on what is left.
    checkTree();
    checkData();
}

// Comparing shows both texts and then asks again, so the number returned never stands for Compare,
// and callers can turn it back into a VersionChoice.
int OutsideChanges::chooseVersion(const QString &text, const QString &mine, const QString &theirs)
{
    Dialogs &dialogs = m_dialogs;
    const VersionQuestion q = question(text);
    for (;;) {
        const VersionChoice choice = dialogs.chooseVersion(q);
        if (choice != VersionChoice::Compare)
            return int(choice);
        dialogs.compareVersions(q, mine, theirs);
    }
}

void OutsideChanges::checkTree()
{
    CollectionDocument &document = m_workspace.document();
    const QString path = document.treeFilePath();
    const std::optional<FileRecord> record = document.fileRecord(path);
    // A tree gone from the disk loses nothing: its next save writes it again.
    if (!record || !QFileInfo(path).isFile() || record->heldBy(path))
        return;
    // With no tree changes of our own there is nothing to choose between. Data still waiting to be
    // saved is dealt with in reloadTree.
    if (!document.isTreeModified()) {
        reloadTree();
        return;
    }
    QByteArray theirs;
    // The record is left as it was, so a later check finds the difference again and retries.
    if (readFileWhole(path, &theirs) != 0)
        return;
    const QString shown = QDir::toNativeSeparators(path);
    const auto choice = VersionChoice(chooseVersion(tx(Txt::tree_changed_outside).arg(shown),
                                                    QString::fromUtf8(document.model().treeFileBytes()),
                                                    QString::fromUtf8(theirs)));
    // Any other answer goes on to the end of the method, where the record is still the old one, so
    // the write finds the file changed and does not replace it.
    if (choice == VersionChoice::KeepMine) {
        // Theirs goes beside the file first; then the file is ours to replace.
        const FileReplace copy = replaceUnlessChanged(path, std::nullopt, theirs);
        // No copy means that their version is not kept anywhere else, so the file must not be
        // overwritten.
        if (copy.conflictCopy.isEmpty()) {
            m_reports.showFileError(copy.fileError ? copy.fileError : FileError::WriteFailed, path);
            return;
        }
        // From here on their version counts as known, which lets the write below replace it
        // instead of taking it for an outside change.
        document.recordFile(path, theirs);
        if (m_reports.writeTreeFile())
            m_dialogs.message(tx(Txt::other_version_kept) + QDir::toNativeSeparators(copy.conflictCopy));
        return;
    }
    // Ours goes beside the file, and the tree is read anew.
    if (m_reports.writeTreeFile())
        reloadTree();
}

// Node pointers and indexes do not outlive the read, so the selection and the open branches are
// carried across as caption paths. The data save is told not to write the tree, since the file on
// disk is the version wanted here.
void OutsideChanges::reloadTree()
{
    CollectionDocument &document = m_workspace.document();
    CollectionTree *tree = m_workspace.tree();
    // The data waiting on screen is saved first: its viewer goes with the nodes.
    if (document.hasPendingData())
        m_nodeData.saveSelectedNodeData(false);
    const CaptionPath selected = captionPath(m_workspace.currentNode());
    QList<CaptionPath> open;
    std::vector<TreeNode *> pending;
    for (int i = 0; i < document.model().sectionCount(); ++i)
        pending.push_back(document.model().section(i));
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        // Closed nodes are not entered, so a branch that was open below a closed one is not
        // remembered.
        if (!tree->isExpanded(document.model().indexFromNode(node)))
            continue;
        open << captionPath(node);
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
    }

    {
        // Clearing the selection must not start the selection handler in the middle of the reload.
        // The block ends with this scope, so selecting the node again below is heard.
        const QSignalBlocker quiet(tree->selectionModel());
        tree->setCurrentIndex(QModelIndex());
    }
    m_workspace.hideCurrentViewers();
    const CollectionModel::LoadResult result = document.readTree();
    for (const CaptionPath &path : open) {
        if (TreeNode *node = nodeAt(document.model(), path))
            tree->expand(document.model().indexFromNode(node));
    }
    // If the selected node is gone, or none was selected, no selection signal follows, so the
    // window is told directly that there is nothing to show.
    if (TreeNode *node = nodeAt(document.model(), selected))
        tree->selectNode(node);
    else
        m_nodeData.showNodeData(nullptr, nullptr);
    // A tree that was not read whole gets a dialog, while an ordinary reload leaves only a quiet
    // note.
    if (!result.readWhole())
        m_dialogs.message(tx(Txt::tree_read_only).arg(QDir::toNativeSeparators(document.treeFilePath())));
    else
        m_reports.showQuietNote(tx(Txt::tree_reloaded));
}

// Only nodes with a viewer matter here, as the others have nothing on screen or in memory that
// could be out of date.
void OutsideChanges::checkData()
{
    CollectionDocument &document = m_workspace.document();
    NodeViewers &viewers = m_workspace.viewers();
    const QList<TreeNode *> unsaved = viewers.unsavedNodes();
    // The list is a copy, so viewers may be released or made anew while the loop runs.
    for (TreeNode *node : viewers.nodes()) {
        if (!node->hasData() || node->data()->fileName().isEmpty())
            continue;
        const QString path = document.dataFilePath(node);
        const std::optional<FileRecord> record = path.isEmpty() ? std::nullopt : document.fileRecord(path);
        // Without a record there is nothing to compare the file with.
        if (!record)
            continue;
        const QFileInfo info(path);
        // exists follows a link and is false when its target is missing; the second test keeps
        // such a link from being taken for a deleted file.
        const bool there = info.exists() || info.isSymLink();
        if (there && record->heldBy(path))
            continue;
        const bool shown = node == m_workspace.currentNode() && m_workspace.shownViewerOf(node);
        const bool pending = unsaved.contains(node);
        if (!shown) {
            // Shown anew when next selected; an edit still waiting makes its copy at its save.
            if (!pending)
                viewers.release(node);
            continue;
        }
        // Dropping the record makes later checks pass over this node, so the message comes once.
        // The mark gets the text written at the next save even if nothing was typed.
        if (!there) {
            // What is on screen is all that is left of it: it waits to be saved again.
            document.forgetFile(path);
            m_workspace.markDataChanged(viewers.viewer(node));
            m_dialogs.message(tx(Txt::data_file_deleted_outside).arg(node->caption(), QDir::toNativeSeparators(path)));
            continue;
        }
        // The viewer holds no edits, so it can be replaced by the file's content without asking.
        if (!pending) {
            m_nodeData.reloadNodeData(node);
            m_reports.showQuietNote(tx(Txt::data_reloaded).arg(node->caption()));
            continue;
        }
        QByteArray theirs;
        // The edit stays pending and the record unchanged, so a later check can ask once the file
        // can be read.
        if (readFileWhole(path, &theirs) != 0)
            continue;
        const auto choice = VersionChoice(chooseVersion(
            tx(Txt::data_changed_outside).arg(node->caption(), QDir::toNativeSeparators(path)),
            readableViewer(viewers.viewer(node)), readableData(node, theirs)));
        if (choice == VersionChoice::KeepMine) {
            // Handled as with the tree file: their bytes must stand in a copy before ours may take
            // the file's place.
            const FileReplace copy = replaceUnlessChanged(path, std::nullopt, theirs);
            if (copy.conflictCopy.isEmpty()) {
                m_reports.showFileError(copy.fileError ? copy.fileError : FileError::WriteFailed, path);
                continue;
            }
            // With their version recorded, the save below may replace the file.
            document.recordFile(path, theirs);
            // The copy is named only after our version was written; a failed save tells the user
            // itself and leaves the data pending.
            if (m_nodeData.saveNodeData(node))
                m_dialogs.message(tx(Txt::other_version_kept) + QDir::toNativeSeparators(copy.conflictCopy));
        } else {
            // The save finds the file changed: ours goes beside it, and the node shows the file.
            m_nodeData.saveNodeData(node);
        }
    }
}
