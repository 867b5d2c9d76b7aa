#pragma once

#include <QUndoCommand>
#include <functional>

class TreeNode;

// One tree edit on the undo stack. The edit has been made when it is pushed, so the stack's first
// redo does nothing; each step returns the node to highlight afterwards (or none).
class TreeUndoCommand : public QUndoCommand {
public:
    using Step = std::function<TreeNode *()>;
    TreeUndoCommand(const QString &text, Step redo, Step undo, std::function<void(TreeNode *)> highlight);

    void redo() override;
    void undo() override;

    // The node whose subtree the redo deletes, none for other edits.
    const TreeNode *removedByRedo() const { return m_removedByRedo; }
    void setRemovedByRedo(const TreeNode *node) { m_removedByRedo = node; }

private:
    Step m_redo;
    Step m_undo;
    std::function<void(TreeNode *)> m_highlight;
    const TreeNode *m_removedByRedo = nullptr;
    bool m_done = true;
};
