#pragma once

#include "model/collection_model.h"
#include "model/data_kind.h"


class Dialogs;
class NoticeWindow;
class TreeNode;
class TreeUndo;
class Workspace;
enum class TreeCommand;

// The edits of the tree: its popup menu and SET_DATA, always on the highlighted node.
class TreeEditor {
public:
    TreeEditor(Workspace &workspace, TreeUndo &undo, Dialogs &dialogs, NoticeWindow &notice)
        : m_workspace(workspace), m_undo(undo), m_dialogs(dialogs), m_notice(notice)
    {
    }

    void run(TreeCommand command);
    // SET_DATA: gives the selected childless subsection the kind chosen.
    void setNodeData(DataKind kind);

private:
    // Asks what the delete of a node needs. False to stop.
    bool confirmDelete(TreeNode *node);
    void showPasteRefusal(CollectionModel::PasteResult result);

    Workspace &m_workspace;
    TreeUndo &m_undo;
    Dialogs &m_dialogs;
    NoticeWindow &m_notice;
};
