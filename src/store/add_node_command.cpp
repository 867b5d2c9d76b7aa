#include "store/add_node_command.h"

#include "model/collection_model.h"
#include "model/tree_node.h"

AddNodeCommand::AddNodeCommand(TreeUndo &history, CollectionModel &model, TreeNode *parent)
    : TreeEditCommand(history), m_model(model), m_parent(parent)
{
}

TreeNode *AddNodeCommand::apply(bool first)
{
    if (first) {
        m_node = m_parent ? m_model.addSubsection(m_parent) : m_model.addSection();
        m_place = TreePlace::of(m_node);
        return m_node;
    }
    m_model.insertNode(m_place.parent, m_place.row, std::move(m_kept));
    return m_node;
}

TreeNode *AddNodeCommand::revert()
{
    m_kept = m_model.detachNode(m_node);
    return m_place.parent;
}
