#pragma once

#include <QUndoCommand>

class TreeEdits;

// A step of a document's history. The document hands it the tree's edits when it is pushed, so
// its redo() and undo() can make them and nothing outside a step can.
class DocumentCommand : public QUndoCommand {
protected:
    DocumentCommand() = default;
    // Only once the command is on the stack: its first redo() comes from the push.
    TreeEdits &edits() const { return *m_edits; }

private:
    friend class CollectionDocument;
    TreeEdits *m_edits = nullptr;
};
