#include "store/node_transfer.h"

#include "controls/notice_window.h"
#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "model/document/file_replace.h"
#include "model/editable_collection_model.h"
#include "model/trash_can.h"
#include "model/tree_node.h"
#include "platform/dialogs.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"
#include "store/data_file_copies.h"
#include "store/document_reports.h"
#include "store/paste_nodes_command.h"
#include "store/tree_undo.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <vector>

namespace {

// The data file names the lines give, for telling which files of a Res are still named.
QSet<QString> namedFiles(const std::vector<TreeFile::Line> &lines)
{
    QSet<QString> names;
    for (const TreeFile::Line &line : lines) {
        if (const QString name = NodeDataRef{line.dataRef}.fileName(); !name.isEmpty())
            names.insert(name);
    }
    return names;
}

QSet<QString> namedFiles(const CollectionModel &model)
{
    QSet<QString> names;
    std::vector<const TreeNode *> pending;
    for (int i = 0; i < model.sectionCount(); ++i)
        pending.push_back(model.section(i));
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        for (int i = 0; i < n->childCount(); ++i)
            pending.push_back(n->child(i));
        if (n->hasData()) {
            if (const QString name = n->data()->fileName(); !name.isEmpty())
                names.insert(name);
        }
    }
    return names;
}

} // namespace

NodeTransfer::NodeTransfer(Workspace &workspace, TreeUndo &undo, DocumentReports &reports, Dialogs &dialogs,
                           NoticeWindow &notice, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_undo(undo), m_reports(reports), m_dialogs(dialogs), m_notice(notice)
{
    CollectionDocument &document = workspace.document();
    connect(&workspace, &Workspace::treeMade, this, [this](CollectionTree *tree) { tree->offerPaste(holdsNodes()); });
    // Another collection opens after the document moved on, the list and a tree read anew before.
    connect(&document, &CollectionDocument::aboutToOpen, this, &NodeTransfer::keepCut);
    connect(&document.model(), &QAbstractItemModel::modelAboutToBeReset, this, &NodeTransfer::keepCut);
    connect(&document.model(), &CollectionModel::cutChanged, this, [this](bool pending) {
        // Pasted, cancelled or deleted while its collection is open: nothing waits any more.
        if (!pending && m_live) {
            m_live = nullptr;
            setKind(Kind::None);
        }
    });
}

NodeTransfer::Source NodeTransfer::sourceHere() const
{
    const CollectionDocument &document = m_workspace.document();
    return {document.folder(), document.resolvedTreeFilePath(), document.treeFilePath(), document.title(),
            document.fileRecord(document.treeFilePath())};
}

void NodeTransfer::setKind(Kind kind)
{
    m_kind = kind;
    if (CollectionTree *tree = m_workspace.tree())
        tree->offerPaste(holdsNodes());
}

void NodeTransfer::cut(TreeNode *node)
{
    if (!m_workspace.document().cut(node))
        return;
    m_live = node;
    setKind(Kind::Cut);
}

void NodeTransfer::copy(TreeNode *node)
{
    // As with a cut: a section has no place as another node's child.
    if (!node || node->isSection() || m_workspace.model().cutNode())
        return;
    m_nodes = NodeSubtree::of(m_workspace.model(), node);
    m_source = sourceHere();
    m_live = nullptr;
    setKind(Kind::Copy);
}

void NodeTransfer::keepCut()
{
    if (!m_live)
        return;
    m_nodes = NodeSubtree::of(m_workspace.model(), m_live);
    m_place = NodeSubtree::placeOf(m_live);
    m_source = sourceHere();
    m_live = nullptr;
}

bool NodeTransfer::resumeCutHere()
{
    if (m_kind != Kind::Cut || m_live || m_source.resolvedTreeFile != m_workspace.document().resolvedTreeFilePath())
        return false;
    TreeNode *node = NodeSubtree::nodeAt(m_workspace.model(), m_place);
    if (!node || !(NodeSubtree::of(m_workspace.model(), node) == m_nodes) || !m_workspace.document().cut(node))
        return false;
    m_live = node;
    return true;
}

std::optional<QByteArray> NodeTransfer::sourceWithoutNodes() const
{
    const QString &path = m_source.treeFile;
    QByteArray bytes;
    if (!m_source.treeRecord || !m_source.treeRecord->heldBy(path) || readFileWhole(path, &bytes) != 0)
        return std::nullopt;
    EditableCollectionModel source;
    const CollectionModel::LoadResult read = source.load(bytes);
    TreeNode *node = NodeSubtree::nodeAt(source, m_place);
    // What a rewrite would lose, or nodes that are not those cut, stay as they are.
    if (!read.ok() || !node || !(NodeSubtree::of(source, node) == m_nodes) || !source.removeNode(node))
        return std::nullopt;
    return source.treeFileBytes();
}

bool NodeTransfer::copyDataFiles(NodeSubtree &nodes)
{
    CollectionDocument &document = m_workspace.document();
    const QString res = CollectionFolder::resPath(document.folder());
    // A name is taken by a file in Res and by any node that names it, saved or not.
    QSet<QString> taken = namedFiles(document.model());
    std::vector<DataFileCopies::Copy> copies;
    for (TreeFile::Line &line : nodes.lines()) {
        if (line.dataRef.isEmpty())
            continue;
        const NodeDataRef ref{line.dataRef};
        const QString kind = ref.kindCode();
        const QString from = CollectionFolder::dataFilePath(m_source.folder, line.dataRef);
        // A name without its file would stand for whatever file of that name the collection has.
        if (from.isEmpty() || !QFileInfo(from).isFile() || CollectionFolder::isLink(from)) {
            line.dataRef = kind + QLatin1Char('@');
            continue;
        }
        QString name = ref.fileName();
        while (taken.contains(name) || QFileInfo::exists(QDir(res).filePath(name))
               || QFileInfo(QDir(res).filePath(name)).isSymLink())
            name = CollectionFolder::newDataFileName(document.folder(), kind);
        taken.insert(name);
        const QString to = QDir(res).filePath(name);
        if (!document.mayChange(to)) {
            m_reports.showNotChanged(to);
            return false;
        }
        line.dataRef = kind + QLatin1Char('@') + name;
        copies.push_back({from, to});
    }
    return DataFileCopies::copyAll(document, m_reports, m_workspace.dataArea(), copies);
}

void NodeTransfer::paste(TreeNode *target)
{
    CollectionModel &model = m_workspace.model();
    if (!target || !holdsNodes() || m_live || model.isReadOnly())
        return;
    const bool cutHere = m_source.resolvedTreeFile == m_workspace.document().resolvedTreeFilePath();
    if (m_kind == Kind::Cut && cutHere) {
        // The nodes changed since, in this very tree: the model's own cut could not take them.
        m_notice.showNotice(tx(Txt::paste_cut_gone), tx(Txt::warning_title), true, QString(), false);
        setKind(Kind::None);
        return;
    }
    if (target->level() + 1 + m_nodes.height() > CollectionModel::kDepthLimit) {
        m_notice.showNotice(tx(Txt::paste_too_deep).arg(CollectionModel::kDepthLimit),
                                        tx(Txt::warning_title), true, QString(), false);
        return;
    }
    std::optional<QByteArray> sourceTree;
    if (m_kind == Kind::Cut) {
        sourceTree = sourceWithoutNodes();
        if (!sourceTree && !m_dialogs.confirm(tx(Txt::paste_source_unchanged).arg(m_source.title)))
            return;
    }
    NodeSubtree nodes = m_nodes;
    if (!copyDataFiles(nodes))
        return;
    auto *command = new PasteNodesCommand(m_undo, m_workspace, m_reports, target, nodes.makeNodes());
    m_workspace.document().push(command);
    if (m_kind == Kind::Copy)
        return;
    setKind(Kind::None);
    if (!sourceTree)
        return;
    // The nodes leave their collection only once they stand in this one's tree file.
    if (!m_reports.writeTreeFile()) {
        m_dialogs.message(tx(Txt::paste_source_kept).arg(m_source.title));
        return;
    }
    const FileReplace replace = replaceUnlessChanged(m_source.treeFile, m_source.treeRecord, *sourceTree);
    if (!replace.replaced()) {
        m_reports.showFileError(replace.fileError ? replace.fileError : FileError::ChangedOutside,
                                  m_source.treeFile);
        m_dialogs.message(tx(Txt::paste_source_kept).arg(m_source.title));
        return;
    }
    command->keepOnUndo();
    takeSourceFiles(*sourceTree);
}

void NodeTransfer::takeSourceFiles(const QByteArray &sourceTree)
{
    // That collection is closed and has no undo: its files go where the desktop can give them
    // back, and stay where there is no such place. A file its tree still names stays too.
    const QSet<QString> stillNamed = namedFiles(TreeFile::read(sourceTree).lines);
    const QString resolved = QFileInfo(m_source.folder).canonicalFilePath();
    for (const QString &name : namedFiles(m_nodes.lines())) {
        const QString path = QDir(CollectionFolder::resPath(m_source.folder)).filePath(name);
        if (!stillNamed.contains(name) && CollectionFolder::isPlainFileName(name)
            && CollectionFolder::mayChange(resolved, path))
            moveToTrashIfUsable(path);
    }
}
