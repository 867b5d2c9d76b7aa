#pragma once

#include "model/collection_model.h"
#include "model/document/file_record.h"
#include "model/document/file_replace.h"
#include "model/document/tree_edits.h"
#include "platform/damaged_copy.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <optional>
#include <QString>
#include <QUndoStack>

class DocumentCommand;
class TreeNode;

// The open collection: where it lies, its tree, the history of the tree's edits and whether
// anything waits to be saved. Its state changes only through the operations below, and the
// windows learn of every change by its signals.
//
// The tree is as its file while the undo stack stands at its clean state: every edit of the tree
// is a command on the stack, and a write of the tree file marks the place. A data file name the
// tree gains at a data save is no step of the history, so it leaves the clean state for good
// until the next write.
class CollectionDocument : public QObject {
    Q_OBJECT
public:
    explicit CollectionDocument(QObject *parent = nullptr);
    ~CollectionDocument() override;

    CollectionModel &model() { return m_model; }
    const CollectionModel &model() const { return m_model; }

    // The history of the tree's edits. A command pushed makes its edit by its first redo().
    const QUndoStack &undoStack() const { return m_undoStack; }
    void push(DocumentCommand *command);
    void undo();
    void redo();

    // Folder of the open collection, no trailing separator; empty until one is opened. It stays
    // through the return to the collection list.
    QString folder() const { return m_folder; }
    // The same folder with its links resolved when it opened (or was saved elsewhere): nothing
    // outside it is ever written or deleted.
    QString resolvedFolder() const { return m_resolvedFolder; }
    QString treeFileName() const { return m_treeFileName; }
    QString treeFilePath() const;
    QString resolvedTreeFilePath() const;

    // Another collection opens at folder: what belonged to the one before (damaged files, the
    // read-only tree, data waiting) is forgotten. The tree is read by readTree().
    void open(const QString &folder);
    // Reads the tree file into the model, and records it. A file not read whole makes the tree
    // read-only.
    CollectionModel::LoadResult readTree();
    // Where the collection is saved to: the tree file name (cut to its limit) and the folder.
    void moveTo(const QString &folder, const QString &treeFileName);
    // The tree file name the collections opened or made next use, as given.
    void setTreeFileName(const QString &name);

    // A tree file not read whole would lose the rest at its next rewrite: while it is this
    // collection's tree file, the tree takes no edit and is never written.
    bool treeReadOnly() const;

    // What a data file is wanted for. Reading takes any plain name in Res; a change (a write or
    // a delete) also needs mayChange().
    enum class FileUse { Read, Change };
    // The data file of a node in Res; empty for a name that is not a plain file name, and for a
    // change that mayChange() refuses. Every read, write and delete of a data file asks here.
    QString dataFilePath(const TreeNode *node, FileUse use = FileUse::Read) const;
    // False for a link, and for a file whose folder, resolved, lies outside the open collection's
    // folder as it was resolved when it opened.
    bool mayChange(const QString &path) const;

    // A file read with damage loses what was not read at its next rewrite, so it is first copied
    // beside itself, where the collection may change files. When no copy can be made, the file
    // is never written over while the collection stays open.
    DamagedCopy keepDamagedFile(const QString &path);
    bool mayWriteOver(const QString &path) const;

    bool isModified() const { return isTreeModified() || m_dataPending; }
    bool isTreeModified() const;
    // A shown text or picture column was edited since it was last saved.
    bool hasPendingData() const { return m_dataPending; }
    void setDataPending(bool pending);
    // What a write of the tree file came to. A refused write touches nothing.
    struct TreeSave {
        enum class Refused {
            No,
            ReadOnly,       // the tree file was not read whole
            DamagedFile,    // the tree file is damaged and could not be copied aside
            OutsideFolder,  // the collection may not change the file (mayChange)
        };
        Refused refused = Refused::No;
        bool written = false; // false for an empty tree, which is never written
        FileError::Code fileError = FileError::None; // the file error of a failed write; the old file is kept
        // The tree file changed outside since it was read: it stays, and the tree went here.
        QString conflictCopy;

        bool ok() const { return refused == Refused::No && fileError == 0; }
    };
    // Writes the tree file when the tree has nodes; the tree is then as its file.
    TreeSave saveTree();
    // Records the data file name drawn at a node's first save; false while the tree is read-only.
    bool setDataFileName(TreeNode *node, const QString &fileName);
    // The user gave up what was pending, and the tree went with the return to the list.
    void discardChanges();
    // Empties the tree (a reset, which empties the history too): another collection opens, or
    // the program returns to the collection list.
    void clearTree();

    // The cut and a paste that moves nothing are no steps of the history: the cut marks the node
    // that the next paste moves, and such a paste ends the cut (onto the cut node itself, or
    // where the node already lies last) or is refused as the model refuses it. A paste that
    // would move the node is a command: false, and nothing changes.
    bool cut(TreeNode *node);
    bool pasteInPlace(TreeNode *target);

    // What was last read from each file of the collection, or written to it (the tree file and
    // the data files), by path; forgotten when another collection opens.
    void recordFile(const QString &path, QByteArrayView bytes);
    // The file was removed by the program.
    void forgetFile(const QString &path);
    std::optional<FileRecord> fileRecord(const QString &path) const;
    // Replaces a file of the collection whole with bytes, unless someone else changed it since the
    // program read or wrote it (replaceUnlessChanged): then it stays and the bytes go beside it.
    // Bytes that are what the record holds are not written over a file someone else changed, nor
    // copied beside it. What the file holds after a replace is recorded.
    FileReplace replaceFile(const QString &path, const QByteArray &bytes);

    // The collection's name for the window title: the one the collection list gave it, or its
    // folder's.
    QString title() const { return m_title; }
    void setTitle(const QString &title);

signals:
    // Another collection is about to open: the one open so far is still where it was.
    void aboutToOpen();
    void modifiedChanged(bool modified);
    void folderChanged(const QString &folder);
    void titleChanged(const QString &title);
    // Whether the tree may be edited and saved now: false while its file is one not read whole.
    void treeReadOnlyChanged(bool readOnly);

private:
    void setFolder(const QString &folder);
    void updateReadOnly();
    // Emits modifiedChanged when isModified() differs from what was last said.
    void announceModified();

    CollectionModel m_model;
    TreeEdits m_edits{m_model};
    QUndoStack m_undoStack;
    QString m_folder;
    QString m_resolvedFolder;
    QString m_treeFileName;
    QString m_title;
    // The resolved tree file that was not read whole; empty otherwise.
    QString m_treeNotReadWhole;
    QSet<QString> m_unkeptDamagedFiles;
    QHash<QString, FileRecord> m_fileRecords;
    bool m_dataPending = false;
    bool m_saidModified = false;
};
