/*
 * Adds a node to the tree, then hands the same node back and forth between tree and command on
 * undo and redo.
 */
#include "store/add_node_command.h"

#include "model/document/tree_edits.h"
#include "model/tree_node.h"

AddNodeCommand::AddNodeCommand(TreeUndo &history, TreeNode *parent) : TreeEditCommand(history), m_parent(parent)
{
}

TreeNode *AddNodeCommand::apply(bool first)
{
    if (first) {
        m_node = m_parent ? edits().addSubsection(m_parent) : edits().addSection();
        m_place = TreePlace::of(m_node);
        return m_node;
    }
    edits().insertNode(m_place.parent, m_place.row, std::move(m_kept));
    return m_node;
}

TreeNode *AddNodeCommand::revert()
{
    // m_kept owns the detached node, so m_node stays valid until redo.
    m_kept = edits().detachNode(m_node);
    return m_place.parent;
}
