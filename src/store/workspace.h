#pragma once

#include "model/collection_model.h"
#include "model/data_kind.h"
#include "model/document/collection_document.h"
#include "store/node_viewers.h"
#include "texts/texts.h"

#include <QObject>
#include <QPointer>
#include <memory>

class CollectionTree;
class Dialogs;
class NodeDataStore;
class NodeViewerFactory;
class OutsideChanges;
class QPlainTextEdit;
class QTextEdit;
class NoticeWindow;
class TreeEditor;
class TreeUndo;
class ImagePane;
class Spelling;
struct SettingsFile;

// The open collection on screen. It shows the collection's document, which it is given by
// reference, in the tree view; it owns the viewer of every node shown in this run and the viewer
// of each kind shown last, and says by signals what the main window should offer. Everything that
// shows or changes the open collection gets this object by reference.
class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace(CollectionDocument &document, SettingsFile &settings, Dialogs &dialogs, NoticeWindow &notice,
              QObject *parent = nullptr);
    ~Workspace() override;

    // Where the tree view goes (the left pane) and where the viewers go (the right pane).
    void setPanes(QWidget *treeArea, QWidget *dataArea);
    QWidget *dataArea() const;

    SettingsFile &settings() const { return m_settings; }
    Dialogs &dialogs() const { return m_dialogs; }
    NoticeWindow &notice() const { return m_notice; }
    CollectionDocument &document() { return m_document; }
    const CollectionDocument &document() const { return m_document; }
    CollectionModel &model() { return m_document.model(); }
    const CollectionModel &model() const { return m_document.model(); }
    NodeViewers &viewers() { return m_viewers; }
    NodeViewerFactory &viewerFactory() { return *m_factory; }
    NodeDataStore &nodeData() { return *m_nodeData; }
    TreeEditor &treeEditor() { return *m_treeEditor; }
    TreeUndo &treeUndo() { return *m_treeUndo; }
    OutsideChanges &outsideChanges() { return *m_outsideChanges; }
    // Spelling in the text viewers, on while the settings say so.
    Spelling &spelling() { return *m_spelling; }
    // Whether anything of the open collection waits to be saved: the tree or a node's data.
    bool hasUnsavedChanges() const;

    // The tree view: none until a collection is opened, and none again after the return to the
    // collection list.
    CollectionTree *tree() const;
    CollectionTree *ensureTree();
    // The return to the list: the tree goes with the collection's nodes.
    void dropTree();
    // Puts the configured tree font on the tree view, or its container's font when none is set.
    void applyTreeFont();
    // Ends a rename in progress as if the user had pressed Enter.
    void commitTreeEditor();
    // The highlighted node, which every command acts on.
    TreeNode *selectedNode() const;
    // The current node of the tree, highlighted or not: what a save covers.
    TreeNode *currentNode() const;

    // The viewer of each kind made or shown most recently.
    QPlainTextEdit *plainViewer() const;
    QTextEdit *richViewer() const;
    ImagePane *imagePane() const;
    void setCurrentViewer(QWidget *viewer);
    void hideCurrentViewers();

    // The viewer on screen: the highlighted node's, unless its load failed; none without a tree.
    // The data commands act on this viewer only, never on one the user left behind. A text still
    // filling is completed first.
    QWidget *shownViewer() const;
    QWidget *shownViewerOf(const TreeNode *node) const;
    static DataKind kindOf(const QWidget *viewer);
    // What the window offers now: the data commands and the text search for the data on screen,
    // and a kind for the selected node.
    void announceShown(const QWidget *viewer);
    // Never in a tree that is read-only: the kind is a tree edit.
    void offerKindChoice(bool offered) { emit kindChoiceOffered(offered && !m_document.treeReadOnly()); }

    // An edit, typed or made by a command, marks the viewer unsaved and the data changed.
    void markDataChanged(QWidget *viewer);

    // A short note in the notice window that leaves the focus where it is.
    void showQuietNote(const QString &text) const;

    // The message for a file the program will not change.
    void showNotChanged(const QString &path) const;
    // The information box for a file error, naming the file.
    void showFileError(int code, const QString &path) const;

    // The document's saveTree, said to the user: a refused or failed write is shown, naming the
    // file, and leaves the tree modified. False on failure or refusal.
    bool writeTreeFile();
    bool writeTreeFileIfChanged();

    // The document's keepDamagedFile, said to the user: why, and which file holds the copy (after
    // keptText), or that none could be made and the file will not be written over.
    bool keepDamagedFile(const QString &path, const QString &why, Txt keptText);

signals:
    // The kind of data on screen, None when none is; the data commands follow it.
    void dataKindShown(DataKind kind);
    // Whether the selected node may be given a kind (a childless subsection without data).
    void kindChoiceOffered(bool offered);
    // Whether the shown data is a text that can be searched.
    void searchInTextAvailable(bool available);
    // A new image pane, for the windows that work on its pictures.
    void imagePaneCreated(ImagePane *pane);
    // The tree's selection is about to move from one node to another.
    void selectedNodeChanging();

private:
    void forgetViewer(QWidget *viewer);

    SettingsFile &m_settings;
    Dialogs &m_dialogs;
    NoticeWindow &m_notice;
    CollectionDocument &m_document;
    NodeViewers m_viewers;
    std::unique_ptr<NodeViewerFactory> m_factory;
    std::unique_ptr<NodeDataStore> m_nodeData;
    std::unique_ptr<TreeEditor> m_treeEditor;
    std::unique_ptr<TreeUndo> m_treeUndo;
    OutsideChanges *m_outsideChanges = nullptr; // a child
    Spelling *m_spelling = nullptr;             // a child
    QPointer<QWidget> m_treeArea;
    QPointer<QWidget> m_dataArea;
    QPointer<CollectionTree> m_tree;
    QPointer<QPlainTextEdit> m_plainViewer;
    QPointer<QTextEdit> m_richViewer;
    QPointer<ImagePane> m_imagePane;
};
