#pragma once

#include "model/document/file_record.h"
#include "model/node_subtree.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class Dialogs;
class DocumentReports;
class NoticeWindow;
class TreeNode;
class TreeUndo;
class Workspace;

// What the tree's cut and copy hold for a paste, also after the user went to another collection
// (one is open at a time). A cut in the open collection is the model's own and moves the node; a
// copy, and a cut whose collection was left, make the nodes anew where they are pasted, with
// copies of their data files. Nodes cut elsewhere leave their tree file only once they and their
// data stand in the open collection's files.
class NodeTransfer : public QObject {
    Q_OBJECT
public:
    NodeTransfer(Workspace &workspace, TreeUndo &undo, DocumentReports &reports, Dialogs &dialogs,
                 NoticeWindow &notice, QObject *parent = nullptr);

    void cut(TreeNode *node);
    void copy(TreeNode *node);
    // A cut made in this collection before it was left is the model's cut again, when its nodes
    // are still where they were; true then.
    bool resumeCutHere();
    // Pastes a copy, or nodes cut in another collection, as the last child of target.
    void paste(TreeNode *target);
    // A copy or a cut waits to be pasted.
    bool holdsNodes() const { return m_kind != Kind::None; }

private:
    enum class Kind { None, Copy, Cut };
    struct Source {
        QString folder;
        QString resolvedTreeFile;
        QString treeFile;
        QString title;
        std::optional<FileRecord> treeRecord;
    };

    Source sourceHere() const;
    // The cut node's collection is being left: its nodes are kept as they stand.
    void keepCut();
    void setKind(Kind kind);
    // The source's tree file without the cut nodes, when it still holds them where they were
    // and is what the program last read or wrote of it; none otherwise.
    std::optional<QByteArray> sourceWithoutNodes() const;
    // Gives the nodes to paste their data files in the open collection, copied; false when a
    // copy failed or was refused, with the user told.
    bool copyDataFiles(NodeSubtree &nodes);
    void takeSourceFiles(const QByteArray &sourceTree);

    Workspace &m_workspace;
    TreeUndo &m_undo;
    DocumentReports &m_reports;
    Dialogs &m_dialogs;
    NoticeWindow &m_notice;
    Kind m_kind = Kind::None;
    TreeNode *m_live = nullptr; // the model's cut node while its collection is open
    Source m_source;
    NodeSubtree m_nodes;
    QList<int> m_place;
};
