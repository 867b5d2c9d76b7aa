/*
 * Gives a node its data kind as an undoable step: revert() moves the data reference, the file's
 * path and its bytes into the command, and a later apply(false) puts those kept values back.
 */
#include "store/set_data_kind_command.h"

#include "model/document/tree_edits.h"
#include "model/tree_node.h"
#include "store/data_file_keeper.h"
#include "store/workspace.h"

SetDataKindCommand::SetDataKindCommand(TreeUndo &history, Workspace &workspace, const DocumentReports &reports, TreeNode *node, DataKind kind)
    : TreeEditCommand(history), m_workspace(workspace), m_reports(reports), m_node(node), m_kind(kind), m_oldIcon(node->icon())
{
}

TreeNode *SetDataKindCommand::apply(bool first)
{
    if (first) {
        edits().setNodeData(m_node, m_kind);
        // Read only after setNodeData(), so that a redo restores the icon that call left.
        m_newIcon = m_node->icon();
        return m_node;
    }
    edits().restoreNodeData(m_node, m_data, m_newIcon);
    DataFileKeeper::putBack(m_workspace.document(), m_reports, m_file, m_bytes);
    return m_node;
}

TreeNode *SetDataKindCommand::revert()
{
    // Copied before restoreNodeData() below clears it with std::nullopt.
    m_data = *m_node->data();
    m_file = m_workspace.document().dataFilePath(m_node, CollectionDocument::FileUse::Change);
    m_bytes = DataFileKeeper::take(m_workspace.document(), m_file);
    m_workspace.viewers().release(m_node);
    edits().restoreNodeData(m_node, std::nullopt, m_oldIcon);
    return m_node;
}
