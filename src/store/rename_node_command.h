#pragma once

#include "store/tree_edit_command.h"

#include <QString>

class CollectionModel;

// A caption typed in the tree. The captions are kept without the cut marker, which the node
// gets back by itself while it is the cut one.
class RenameNodeCommand : public TreeEditCommand {
public:
    RenameNodeCommand(TreeUndo &history, const CollectionModel &model, TreeNode *node, const QString &caption);

protected:
    TreeNode *apply(bool first) override;
    TreeNode *revert() override;

private:
    TreeNode *m_node;
    QString m_before;
    QString m_after;
};
