#include "store/tree_undo.h"

#include "model/collection_model.h"
#include "model/data_kind.h"
#include "model/tree_node.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"
#include "store/tree_undo_command.h"
#include "store/workspace.h"

#include <QFile>
#include <memory>
#include <utility>

namespace {

// Where a node sits: its parent (nullptr for a section) and row.
struct Place {
    TreeNode *parent;
    int row;
};

Place placeOf(const TreeNode *node) { return {node->parent(), node->row()}; }

QString withoutCutMarker(const QString &caption)
{
    const QString &marker = CollectionModel::cutMarker();
    return caption.startsWith(marker) ? caption.mid(marker.size()) : caption;
}

// The bytes of a data file about to go, when it may be changed and can be read.
std::optional<QByteArray> takeFile(const QString &path)
{
    QByteArray bytes;
    if (path.isEmpty() || readFileWhole(path, &bytes) != 0)
        return std::nullopt;
    QFile::remove(path);
    return bytes;
}

void putFileBack(const QString &path, const std::optional<QByteArray> &bytes)
{
    if (!path.isEmpty() && bytes)
        writeFileWhole(path, *bytes);
}

} // namespace

TreeUndo::TreeUndo(Workspace &workspace, QObject *parent) : QObject(parent), m_workspace(workspace)
{
    // The steps hold nodes of the model: they go with it.
    connect(&workspace.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_stack.clear(); });
    connect(&workspace.model(), &CollectionModel::captionEdited, this, &TreeUndo::recordRename);
}

TreeUndoCommand *TreeUndo::push(std::function<TreeNode *()> redo, std::function<TreeNode *()> undo)
{
    auto *command = new TreeUndoCommand(QString(), std::move(redo), std::move(undo),
                                        [this](TreeNode *node) { highlight(node); });
    m_stack.push(command);
    return command;
}

void TreeUndo::leaveNode(const TreeNode *removed)
{
    m_workspace.commitTreeEditor();
    CollectionTree *tree = m_workspace.tree();
    if (!tree)
        return;
    // A save on the way out would give the node a data file that outlives it.
    if (const TreeNode *selected = tree->selectedNode(); removed && selected && selected->isInSubtreeOf(removed))
        m_workspace.state().data_changed = false;
    tree->setCurrentIndex(QModelIndex());
}

void TreeUndo::highlight(TreeNode *node)
{
    m_workspace.state().tree_changed = true;
    if (CollectionTree *tree = m_workspace.tree(); tree && node)
        tree->selectNode(node);
}

void TreeUndo::undo()
{
    if (!m_stack.canUndo())
        return;
    leaveNode();
    m_stack.undo();
}

void TreeUndo::redo()
{
    if (!m_stack.canRedo())
        return;
    leaveNode(static_cast<const TreeUndoCommand *>(m_stack.command(m_stack.index()))->removedByRedo());
    m_stack.redo();
}

void TreeUndo::recordAdd(TreeNode *node)
{
    auto kept = std::make_shared<std::unique_ptr<TreeNode>>();
    const Place at = placeOf(node);
    CollectionModel &model = m_workspace.model();
    push([&model, kept, at] {
             TreeNode *n = kept->get();
             model.insertNode(at.parent, at.row, std::move(*kept));
             return n;
         },
         [&model, kept, node, at] {
             *kept = model.detachNode(node);
             return at.parent;
         });
}

void TreeUndo::recordMove(TreeNode *node, TreeNode *oldParent, int oldRow)
{
    const Place after = placeOf(node);
    CollectionModel &model = m_workspace.model();
    push([&model, node, after] {
             model.moveTo(node, after.parent, after.row);
             return node;
         },
         [&model, node, oldParent, oldRow] {
             model.moveTo(node, oldParent, oldRow);
             return node;
         });
}

void TreeUndo::recordRename(TreeNode *node, const QString &before, const QString &after)
{
    CollectionModel &model = m_workspace.model();
    push([&model, node, caption = withoutCutMarker(after)] {
             model.rename(node, caption);
             return node;
         },
         [&model, node, caption = withoutCutMarker(before)] {
             model.rename(node, caption);
             return node;
         });
}

void TreeUndo::deleteNode(TreeNode *node, const QString &dataFile, const std::optional<QByteArray> &bytes)
{
    // What goes with the node and comes back with it.
    struct Removed {
        std::unique_ptr<TreeNode> subtree;
        NodeViewers::Kept viewers;
        QString file;
        std::optional<QByteArray> bytes;
        ~Removed()
        {
            for (const QPointer<QWidget> &v : std::as_const(viewers)) {
                if (v)
                    v->deleteLater();
            }
        }
    };
    auto removed = std::make_shared<Removed>();
    removed->file = dataFile;
    removed->bytes = bytes;
    const Place at = placeOf(node);
    Workspace &w = m_workspace;
    const auto remove = [&w, removed, node, at] {
        removed->viewers = w.viewers().takeSubtree(node);
        removed->subtree = w.model().detachNode(node);
        w.state().data_changed = !w.viewers().unsavedNodes().isEmpty();
        return at.parent;
    };
    leaveNode(node);
    remove();
    TreeUndoCommand *command = push(
        [&w, removed, node, remove] {
            // The node's own data file goes again; one saved since the undo is the node's too.
            removed->file = node->hasData() ? w.dataFilePath(node, Workspace::FileUse::Change) : QString();
            removed->bytes = takeFile(removed->file);
            return remove();
        },
        [&w, removed, at] {
            TreeNode *n = removed->subtree.get();
            w.model().insertNode(at.parent, at.row, std::move(removed->subtree));
            w.viewers().putBack(std::exchange(removed->viewers, {}));
            putFileBack(removed->file, removed->bytes);
            w.state().data_changed = !w.viewers().unsavedNodes().isEmpty();
            return n;
        });
    command->setRemovedByRedo(node);
}

void TreeUndo::recordSetData(TreeNode *node, int oldIcon)
{
    auto data = std::make_shared<std::optional<NodeDataRef>>();
    auto file = std::make_shared<std::optional<QByteArray>>();
    auto path = std::make_shared<QString>();
    const int newIcon = node->icon();
    Workspace &w = m_workspace;
    push([&w, node, data, file, path, newIcon] {
             w.model().restoreNodeData(node, *data, newIcon);
             putFileBack(*path, *file);
             return node;
         },
         [&w, node, data, file, path, oldIcon] {
             // The data saved since goes with the kind, and comes back with it.
             *data = *node->data();
             *path = w.dataFilePath(node, Workspace::FileUse::Change);
             *file = takeFile(*path);
             w.viewers().release(node);
             w.model().restoreNodeData(node, std::nullopt, oldIcon);
             return node;
         });
}
