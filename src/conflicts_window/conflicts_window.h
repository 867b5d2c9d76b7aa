#pragma once

#include "model/conflict_copies.h"

#include <QWidget>

class CollectionCommands;
class ConflictTracker;
class Dialogs;
class DocumentReports;
class NodeDataStore;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TreeNode;
class TreeUndo;
class Workspace;

// The files of the open collection that have two versions: one row a copy, with its node, date
// and machine; the version in the file and the copy side by side; and the user's choice of which
// to keep. The one not kept goes to the trash, never elsewhere: where there is no trash both stay.
class ConflictsWindow : public QWidget {
    Q_OBJECT
public:
    ConflictsWindow(Workspace &workspace, NodeDataStore &nodeData, TreeUndo &undo, DocumentReports &reports,
                    Dialogs &dialogs, CollectionCommands &collections, ConflictTracker &tracker,
                    QWidget *parent = nullptr);

    QTableWidget *list() const { return m_list; }
    QTextEdit *fileView() const { return m_fileView; }
    QTextEdit *copyView() const { return m_copyView; }
    QPushButton *keepBothButton() const { return m_keepBoth; }

    // The choices for the copy of the current row.
    void keepFile();
    void keepCopy();
    void keepBoth();

private:
    void fillList();
    void showCurrent();
    const ConflictCopy *current() const;
    TreeNode *nodeOf(const ConflictCopy &copy) const;
    QString path(const QString &relative) const;
    void showVersion(QTextEdit *view, const QString &relative) const;
    // Shows the node again from its file when it is on screen.
    void reshow(TreeNode *node);
    bool trash(const QString &relative);

    Workspace &m_workspace;
    NodeDataStore &m_nodeData;
    TreeUndo &m_undo;
    DocumentReports &m_reports;
    Dialogs &m_dialogs;
    CollectionCommands &m_collections;
    ConflictTracker &m_tracker;
    std::vector<ConflictCopy> m_copies;
    QTableWidget *m_list = nullptr;
    QTextEdit *m_fileView = nullptr;
    QTextEdit *m_copyView = nullptr;
    QPushButton *m_keepFile = nullptr;
    QPushButton *m_keepCopy = nullptr;
    QPushButton *m_keepBoth = nullptr;
};
