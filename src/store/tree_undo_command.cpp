/*
 * Runs one edit's closures and passes the node each returns to the highlight callback.
 */
#include "store/tree_undo_command.h"

TreeUndoCommand::TreeUndoCommand(const QString &text, Step redo, Step undo, std::function<void(TreeNode *)> highlight)
    : QUndoCommand(text), m_redo(std::move(redo)), m_undo(std::move(undo)), m_highlight(std::move(highlight))
{
}

void TreeUndoCommand::redo()
{
    if (m_done) {
        // Clears the flag, so that later calls run the step.
        m_done = false;
        return;
    }
    m_highlight(m_redo());
}

void TreeUndoCommand::undo() { m_highlight(m_undo()); }
