#pragma once

#include "store/tree_edit_command.h"

#include <memory>

// A new section, or a new subsection as the last child of parent. Undone, the node is kept
// aside, so that the edits after it find it again when it comes back.
class AddNodeCommand : public TreeEditCommand {
public:
    AddNodeCommand(TreeUndo &history, TreeNode *parent);

    TreeNode *node() const { return m_node; }

protected:
    TreeNode *apply(bool first) override;
    TreeNode *revert() override;

private:
    TreeNode *m_parent;
    TreeNode *m_node = nullptr;
    TreePlace m_place;
    std::unique_ptr<TreeNode> m_kept;
};
