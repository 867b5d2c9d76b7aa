#pragma once

#include "model/document/document_command.h"

class TreeNode;
class TreeUndo;

// Where a node sits: its parent (nullptr for a section) and row.
struct TreePlace {
    TreeNode *parent = nullptr;
    int row = 0;

    static TreePlace of(const TreeNode *node);
};

// One edit of the tree on the undo stack; its first redo() makes the edit. Every later step
// leaves the highlighted node first (its pending data is saved, as on any change of node) and
// highlights the node it touched once the stack has moved.
class TreeEditCommand : public DocumentCommand {
public:
    explicit TreeEditCommand(TreeUndo &history) : m_history(history) {}

    void redo() final;
    void undo() final;

    // The node whose subtree the redo deletes, none for other edits: its data is not saved on
    // the way out, since it would give the node a data file that outlives it.
    virtual const TreeNode *removedByRedo() const { return nullptr; }

protected:
    // The edit, made for the first time or again; returns the node to highlight (or none).
    virtual TreeNode *apply(bool first) = 0;
    virtual TreeNode *revert() = 0;

private:
    TreeUndo &m_history;
    bool m_made = false;
};
