#pragma once

#include <QString>
#include <QStringList>

class QByteArray;
class QPlainTextEdit;
class QTextDocument;
class QWidget;
class TreeNode;
class Dialogs;
class DocumentReports;
class Workspace;
struct ReadProblem;

// Reading and writing the data of the tree's nodes, and showing it when the selection moves.
class NodeDataStore {
public:
    NodeDataStore(Workspace &workspace, DocumentReports &reports, Dialogs &dialogs)
        : m_workspace(workspace), m_reports(reports), m_dialogs(dialogs)
    {
    }

    // The tree's selection handler: saves the node being left when its data changed, hides its
    // viewer, shows (making and loading it when needed) the viewer of the new node, says what the
    // window should offer for it and writes the tree file when the tree changed.
    void showNodeData(TreeNode *oldNode, TreeNode *newNode);

    // Saves the data of a node; names the data file at the first save, and writes the tree when
    // it changed unless the caller writes it right after. False when a write failed: the user was
    // told and the data stays pending.
    bool saveNodeData(TreeNode *node, bool writeTree = true);
    // The current node's data and every node left while its save failed.
    bool saveSelectedNodeData(bool writeTree = true);
    // Before the collection leaves the window: the rename being typed, the data, then the tree.
    bool savePendingChanges();

    // Lets go of the node's viewer, so that the node shows its file as it is now; a node on
    // screen is shown anew at once.
    void reloadNodeData(TreeNode *node);

    // The viewer of a node, made and filled from its data file when there is none yet. False
    // when the file is missing or unreadable; the viewer stays attached either way.
    bool loadPlainText(TreeNode *node);
    bool loadRichText(TreeNode *node);
    bool loadImages(TreeNode *node);

    // The lines of a plain-text viewer as the data file keeps them; none for an empty text.
    static QStringList plainLines(const QPlainTextEdit *viewer);
    // Whether the viewer shows a data file that was still being written: it is read again.
    static bool isHalfWritten(const QWidget *viewer);

private:
    // The node's data file, or empty when it is missing (which the user is told).
    QString existingDataFile(const TreeNode *node);
    bool readDataFile(const TreeNode *node, QByteArray *bytes);
    // A damaged data file that was still being written when read is shown read-only, as it is,
    // and the user is told so; false for one that is complete (and then damaged indeed).
    bool showsHalfWritten(const TreeNode *node, QWidget *viewer);
    // A data file that is a link is shown read-only, and the user is told so.
    bool showsALink(const TreeNode *node) const;
    QString damageText(const ReadProblem &problem) const;
    void keepFlattenedTables(QTextDocument *document, const QString &path);
    template <typename Viewer, typename Fill>
    bool loadTextViewer(TreeNode *node, Fill fill);

    Workspace &m_workspace;
    DocumentReports &m_reports;
    Dialogs &m_dialogs;
};
