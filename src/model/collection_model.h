#pragma once

#include "formats/read_problem.h"
#include "model/data_kind.h"
#include "model/tree_node.h"
#include "platform/file_error.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QSet>
#include <functional>

class TreeFileScanner;

// The tree of the open collection, one column, for the tree view of the main window; also the
// tree edits of the popup menu and the data button, usable without a window.
//
// Every edit that changes the tree emits treeChanged(). Edits take the selected node (nullptr
// when nothing is selected); a refused precondition changes nothing and is reported by the
// return value only. Every edit is refused while the tree is read-only, which only the
// collection's document decides.
//
// The edits are the document's and its commands' (TreeEdits); a model of one's own, outside a
// document, is an EditableCollectionModel.
class CollectionModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        IconIndexRole = Qt::UserRole + 1, // int, the node's icon index
        DataRefRole,                      // QString data_ref, or an invalid QVariant without data
        ConflictRole,                     // bool: a second version of the node's data file lies beside it
    };

    enum class PasteResult {
        NothingToPaste, // no pending cut or no target: nothing changed
        Cancelled,      // pasted onto the cut node itself: marker removed, tree unchanged
        Moved,          // the cut node became the last child of the target
        IntoOwnSubtree, // refused: the target lies below the cut node; the cut stays pending
        TooDeep,        // refused: a node would lie deeper than kDepthLimit; the cut stays pending
    };

    // The deepest level the program opens or makes. Qt's tree view lays out expanded rows
    // recursively, and on an 8 MiB stack it overflowed at about 26 000 levels; a deeper tree
    // file reads as damaged at its first line below this level.
    static constexpr int kDepthLimit = 1000;

    struct LoadResult {
        bool missing = false; // the tree file does not exist
        FileError::Code fileError = FileError::None; // file error code when it could not be read
        int errorLine = 0;    // 1-based line that stopped the load; the nodes before it were loaded
        // Why that line stopped it, or the first line that is not UTF-8 (all nodes loaded, but a
        // rewrite would lose bytes).
        ReadProblem problem;

        bool ok() const { return !missing && fileError == 0 && !problem.isSet(); }
        // Every line of an existing file was placed (its bytes may still not all be UTF-8).
        bool readWhole() const { return !missing && fileError == 0 && errorLine == 0; }
        // "строка N: ..." in the words of the text table; empty when the file was read whole.
        QString errorText() const;
    };

    struct SaveResult {
        bool written = false; // false for an empty tree, which is never written
        FileError::Code fileError = FileError::None; // file error code of a failed write; the old file is kept

        bool ok() const { return fileError == 0; }
    };

    // The text put before the caption of the cut node.
    static const QString &cutMarker();

    explicit CollectionModel(QObject *parent = nullptr);
    ~CollectionModel() override;

    // The tree file was not read whole: no edit is made, and the view offers none.
    bool isReadOnly() const { return m_readOnly; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the caption (with the cut marker); EditRole: the caption without it;
    // DecorationRole: icon n of setNodeIcons() for icon index n, none when out of range.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // EditRole renames the node, through the caption editor when there is one.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A node is dragged to another place of the same tree (NodeDragData), never copied; the drop
    // goes through the move editor, so that it can be undone, and obeys mayMoveTo. removeRows
    // stays refused: the view's drag asks it to take the rows away once the drop has moved them.
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The pictures "pic0".."pic4", in that order.
    void setNodeIcons(const QList<QIcon> &icons);
    // The data file names (in Res) that have a conflict copy; their nodes are marked.
    void setConflictFiles(const QSet<QString> &fileNames);

    TreeNode *nodeFromIndex(const QModelIndex &index) const;
    QModelIndex indexFromNode(const TreeNode *node) const;
    int sectionCount() const { return m_root->childCount(); }
    TreeNode *section(int row) const { return m_root->child(row); }
    bool isEmpty() const { return m_root->childCount() == 0; }
    qsizetype nodeCount() const { return m_nodeCount; }

    // The tree file of the tree; the cut node is written without its marker.
    QByteArray treeFileBytes() const;
    // Replaces the file whole (writeFileWhole); an empty tree writes nothing. The bytes written
    // go to written when given.
    SaveResult saveFile(const QString &path, QByteArray *written = nullptr) const;

    // Whether the edits below would be made; each edit asks the same.
    bool mayAddSubsection(const TreeNode *parent) const;
    bool mayMoveUp(const TreeNode *node) const;
    bool mayMoveDown(const TreeNode *node) const;
    // Whether node may go to row of newParent (nullptr: among the sections), the row counted
    // among the children there before the move, -1 for after the last. As with the commands,
    // a section stays a section and a subsection a subsection, a node never goes into its own
    // subtree, below a node with data or deeper than kDepthLimit, and a move that leaves it
    // where it is is none. A pending cut stays pending.
    bool mayMoveTo(const TreeNode *node, const TreeNode *newParent, int row) const;
    // Such a row as the node's row once it has left its old place, as moveTo() takes it.
    int rowAfterMove(const TreeNode *node, const TreeNode *newParent, int row) const;
    bool mayRename(const TreeNode *node, const QString &caption) const;
    bool maySetNodeData(const TreeNode *node, DataKind kind) const;
    // What paste(target) would do, changing nothing.
    PasteResult pasteOutcome(const TreeNode *target) const;

    // Renames typed in a view go through the caption editor, so that they can be undone; without
    // one they are refused.
    using CaptionEditor = std::function<bool(TreeNode *node, const QString &caption)>;
    void setCaptionEditor(CaptionEditor editor) { m_captionEditor = std::move(editor); }
    // Drops in a view go through the move editor in the same way (row as for mayMoveTo);
    // without one they are refused.
    using MoveEditor = std::function<bool(TreeNode *node, TreeNode *newParent, int row)>;
    void setMoveEditor(MoveEditor editor) { m_moveEditor = std::move(editor); }

    TreeNode *cutNode() const { return m_cutNode; }

protected:
    // Replaces every node with those of the tree file (a reset); a pending cut ends and the
    // change flags are not touched. A malformed line keeps the nodes before it.
    LoadResult load(const QByteArray &treeFile);
    // As load(); a missing or unreadable file leaves the tree as it was. The file is read a piece
    // at a time, never held whole; each piece goes to seen as well when given, in order.
    LoadResult loadFile(const QString &path, const std::function<void(QByteArrayView)> &seen = {});
    // Removes every node (a reset); a pending cut ends.
    void clear();

    // Tree edits. New nodes come last among their siblings and are returned.
    TreeNode *addSection();
    // Refused (nullptr) when parent carries data or lies at kDepthLimit.
    TreeNode *addSubsection(TreeNode *parent);
    bool moveUp(TreeNode *node);                // refused for a first child or the first section
    bool moveDown(TreeNode *node);              // refused for a last child or the last section
    bool cut(TreeNode *node);                   // refused for a section or while a cut is pending
    PasteResult paste(TreeNode *target);
    // Removes the node with its subtree; a pending cut inside it ends. The data file is the
    // caller's: confirm and delete it first.
    bool removeNode(TreeNode *node);
    // For undo only, so not refused: there is nothing to undo in a tree that is read-only.
    // Takes the node with its subtree out of the tree, announced as a deletion, and
    // puts such a subtree back at row of parent (nullptr: among the sections). The nodes keep
    // their identity, so pointers held elsewhere stay good while the subtree is kept.
    std::unique_ptr<TreeNode> detachNode(TreeNode *node);
    void insertNode(TreeNode *parent, int row, std::unique_ptr<TreeNode> node);
    // For undo: moves node to be child number row of newParent (nullptr: a section).
    void moveTo(TreeNode *node, TreeNode *newParent, int row);
    // For undo of the data kind: gives the node back the data reference and icon it had.
    void restoreNodeData(TreeNode *node, const std::optional<NodeDataRef> &data, int icon);
    // Refused when the text holds "|", CR or LF, which the tree file cannot carry.
    bool rename(TreeNode *node, const QString &caption);
    // Gives a childless subsection without data its record ("MS@", "MR@" or "IM@") and the
    // icon of the kind.
    bool setNodeData(TreeNode *node, DataKind kind);
    // Records the data file name drawn at the first save; the kind stays.
    bool setDataFileName(TreeNode *node, const QString &fileName);

signals:
    void treeChanged();
    // The paste item is enabled exactly while a cut is pending.
    void cutChanged(bool pending);
    // Emitted before a removeNode() destroys them, the node itself first.
    void nodesAboutToBeDeleted(const QList<const TreeNode *> &nodes);

private:
    bool hasConflict(const TreeNode *node) const;
    friend class CollectionDocument;
    friend class TreeEdits;
    void setReadOnly(bool readOnly);
    // read hands the scanner the file and returns 0, or a file error code, which keeps the tree.
    LoadResult loadFrom(const std::function<FileError::Code(TreeFileScanner &)> &read);
    void markTreeChanged();
    void endCut();
    void resetRoot();
    void moveNode(TreeNode *node, TreeNode *newParent, int destinationRow);
    void notifyNodeChanged(TreeNode *node, const QList<int> &roles);
    QModelIndex parentIndex(const TreeNode *node) const;

    std::unique_ptr<TreeNode> m_root;
    TreeNode *m_cutNode = nullptr;
    bool m_readOnly = false;
    QList<QIcon> m_icons;
    QSet<QString> m_conflictFiles;
    CaptionEditor m_captionEditor;
    MoveEditor m_moveEditor;
    qsizetype m_nodeCount = 0;
};
