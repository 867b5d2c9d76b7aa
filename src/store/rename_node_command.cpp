/*
 * Switches a node's caption between two strings that are both fixed when the command is built.
 */
#include "store/rename_node_command.h"

#include "model/collection_model.h"
#include "model/document/tree_edits.h"

// The old caption is read from the model here, so build the command before the node is renamed.
RenameNodeCommand::RenameNodeCommand(TreeUndo &history, const CollectionModel &model, TreeNode *node,
                                     const QString &caption)
    : TreeEditCommand(history),
      m_node(node),
      m_before(model.data(model.indexFromNode(node), Qt::EditRole).toString()),
      m_after(caption)
{
}

TreeNode *RenameNodeCommand::apply(bool)
{
    edits().rename(m_node, m_after);
    return m_node;
}

TreeNode *RenameNodeCommand::revert()
{
    edits().rename(m_node, m_before);
    return m_node;
}
