/*
 * Takes a node's data file, viewers and subtree away and holds them until an undo returns them.
 * While the node is detached m_subtree owns it, which keeps m_node usable for the next revert, so
 * apply and revert must alternate. Each of them ends by working out anew whether unsaved data is
 * pending, because the set of viewers has changed.
 */
#include "store/delete_node_command.h"

#include "model/document/tree_edits.h"
#include "model/tree_node.h"
#include "store/data_file_keeper.h"
#include "store/workspace.h"

#include <utility>

DeleteNodeCommand::DeleteNodeCommand(TreeUndo &history, Workspace &workspace, const DocumentReports &reports, TreeNode *node)
    : TreeEditCommand(history), m_workspace(workspace), m_reports(reports), m_node(node), m_place(TreePlace::of(node))
{
}

DeleteNodeCommand::~DeleteNodeCommand()
{
    for (const QPointer<QWidget> &v : std::as_const(m_viewers)) {
        if (v)
            v->deleteLater();
    }
}

TreeNode *DeleteNodeCommand::apply(bool)
{
    // The node's own data file goes; one saved since an undo is the node's too.
    m_file = m_node->hasData() ? m_workspace.document().dataFilePath(m_node, CollectionDocument::FileUse::Change) : QString();
    std::optional<QByteArray> taken = DataFileKeeper::take(m_workspace.document(), m_file);
    // After an undo that could not write the file, this take may yield nothing, and the older
    // bytes are then kept for another try.
    if (taken || m_fileBack)
        m_bytes = std::move(taken);
    m_viewers = m_workspace.viewers().takeSubtree(m_node);
    m_subtree = edits().detachNode(m_node);
    m_workspace.document().setDataPending(!m_workspace.viewers().unsavedNodes().isEmpty());
    return m_place.parent;
}

TreeNode *DeleteNodeCommand::revert()
{
    edits().insertNode(m_place.parent, m_place.row, std::move(m_subtree));
    // The exchange leaves m_viewers empty, so the destructor does not delete viewers that were
    // handed back.
    m_workspace.viewers().putBack(std::exchange(m_viewers, {}));
    m_fileBack = DataFileKeeper::putBack(m_workspace.document(), m_reports, m_file, m_bytes);
    m_workspace.document().setDataPending(!m_workspace.viewers().unsavedNodes().isEmpty());
    return m_node;
}
