#include "store/rename_node_command.h"

#include "model/collection_model.h"

RenameNodeCommand::RenameNodeCommand(TreeUndo &history, CollectionModel &model, TreeNode *node,
                                     const QString &caption)
    : TreeEditCommand(history),
      m_model(model),
      m_node(node),
      m_before(model.data(model.indexFromNode(node), Qt::EditRole).toString()),
      m_after(caption)
{
}

TreeNode *RenameNodeCommand::apply(bool)
{
    m_model.rename(m_node, m_after);
    return m_node;
}

TreeNode *RenameNodeCommand::revert()
{
    m_model.rename(m_node, m_before);
    return m_node;
}
