#pragma once

#include "model/collection_model.h"
#include "model/data_kind.h"

#include <memory>

class Dialogs;
class DocumentReports;
class NodeTransfer;
class NoticeWindow;
class TreeNode;
class TreeUndo;
class Workspace;
enum class TreeCommand;

// The edits of the tree: its popup menu and SET_DATA, always on the highlighted node.
class TreeEditor {
public:
    TreeEditor(Workspace &workspace, TreeUndo &undo, DocumentReports &reports, Dialogs &dialogs, NoticeWindow &notice);
    ~TreeEditor();

    void run(TreeCommand command);
    // SET_DATA: gives the selected childless subsection the kind chosen.
    void setNodeData(DataKind kind);
    // What the cut and the copy hold, also for another collection.
    NodeTransfer &transfer() { return *m_transfer; }

private:
    // Asks what the delete of a node needs. False to stop.
    bool confirmDelete(TreeNode *node);
    void showPasteRefusal(CollectionModel::PasteResult result);

    Workspace &m_workspace;
    TreeUndo &m_undo;
    Dialogs &m_dialogs;
    NoticeWindow &m_notice;
    std::unique_ptr<NodeTransfer> m_transfer;
};
