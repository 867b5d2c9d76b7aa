#pragma once

#include "store/tree_edit_command.h"

// A node moved to another place: up or down among its siblings, or pasted as the last child of
// another node, which also ends the cut.
class MoveNodeCommand : public TreeEditCommand {
public:
    MoveNodeCommand(TreeUndo &history, TreeNode *node, TreePlace to);
    // The paste of the cut node onto target.
    static MoveNodeCommand *paste(TreeUndo &history, TreeNode *cut, TreeNode *target);

protected:
    TreeNode *apply(bool first) override;
    TreeNode *revert() override;

private:
    TreeNode *m_node;
    TreePlace m_from;
    TreePlace m_to;
    TreeNode *m_pasteTarget = nullptr;
};
