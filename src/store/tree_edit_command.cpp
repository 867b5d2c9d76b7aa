#include "store/tree_edit_command.h"

#include "model/tree_node.h"
#include "store/tree_undo.h"

TreePlace TreePlace::of(const TreeNode *node) { return {node->parent(), node->row()}; }

void TreeEditCommand::redo()
{
    const TreeNode *removed = removedByRedo();
    if (m_made || removed)
        m_history.leaveNode(removed);
    TreeNode *touched = apply(!m_made);
    // The edit as it is made keeps the highlight where the user put it.
    if (m_made)
        m_history.highlightAfterStep(touched);
    m_made = true;
}

void TreeEditCommand::undo()
{
    m_history.leaveNode(nullptr);
    m_history.highlightAfterStep(revert());
}
