/*
 * Moves one node between two remembered places, so that undo can put it back.
 */
#include "store/move_node_command.h"

#include "model/document/tree_edits.h"
#include "model/tree_node.h"

// The old place is read from the node here, so the command is made before the node moves.
MoveNodeCommand::MoveNodeCommand(TreeUndo &history, TreeNode *node, TreePlace to)
    : TreeEditCommand(history), m_node(node), m_from(TreePlace::of(node)), m_to(to)
{
}

MoveNodeCommand *MoveNodeCommand::paste(TreeUndo &history, TreeNode *cut, TreeNode *target)
{
    // Last among the target's children, counted after the node left its old place.
    const int row = cut->parent() == target ? target->childCount() - 1 : target->childCount();
    // Among three children, a cut sibling gets row 3 - 1 = 2, a node from elsewhere row 3.
    auto *command = new MoveNodeCommand(history, cut, TreePlace{target, row});
    command->m_pasteTarget = target;
    return command;
}

TreeNode *MoveNodeCommand::apply(bool first)
{
    if (first && m_pasteTarget)
        edits().paste(m_pasteTarget);
    else
        edits().moveTo(m_node, m_to.parent, m_to.row);
    return m_node;
}

TreeNode *MoveNodeCommand::revert()
{
    edits().moveTo(m_node, m_from.parent, m_from.row);
    return m_node;
}
