#pragma once

#include "model/collection_model.h"
#include "model/data_kind.h"
#include "model/document/collection_document.h"
#include "store/node_viewers.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class CollectionTree;
class NodeViewerFactory;
class QPlainTextEdit;
class QTextEdit;
class ImagePane;
class Spelling;
struct SettingsFile;
enum class TreeCommand;

// The open collection on screen. It shows the collection's document, which it is given by
// reference, in the tree view; it owns the viewer of every node shown in this run, the viewer of
// each kind shown last and the factory that makes them, and says by signals what the main window
// should offer. What acts on the collection gets it by reference, and the services it needs
// (settings, dialogs, the reports of the document) beside it. tell is how the tree view says to the
// user why it did not take a caption.
class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace(CollectionDocument &document, const SettingsFile &settings, std::function<void(const QString &)> tell,
              Spelling &spelling, QObject *parent = nullptr);
    ~Workspace() override;

    // Where the tree view goes (the left pane) and where the viewers go (the right pane).
    void setPanes(QWidget *treeArea, QWidget *dataArea);
    QWidget *dataArea() const;

    CollectionDocument &document() { return m_document; }
    const CollectionDocument &document() const { return m_document; }
    CollectionModel &model() { return m_document.model(); }
    const CollectionModel &model() const { return m_document.model(); }
    NodeViewers &viewers() { return m_viewers; }
    NodeViewerFactory &viewerFactory() { return *m_factory; }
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

signals:
    // The kind of data on screen, None when none is; the data commands follow it.
    void dataKindShown(DataKind kind);
    // Whether the selected node may be given a kind (a childless subsection without data).
    void kindChoiceOffered(bool offered);
    // Whether the shown data is a text that can be searched.
    void searchInTextAvailable(bool available);
    // A new image pane, for the windows that work on its pictures.
    void imagePaneCreated(ImagePane *pane);
    // What a viewer did not take of what the user dropped or pasted, in words to say quietly.
    void viewerNote(const QString &text);
    // The tree's selection is about to move from one node to another, and then moves (none is
    // nullptr).
    void selectedNodeChanging();
    void currentNodeChanged(TreeNode *from, TreeNode *to);
    // An item of the tree's popup menu was chosen.
    void treeCommandRequested(TreeCommand command);
    // The tree view was made (when a collection is first opened), before it is shown; and it went
    // with the return to the collection list.
    void treeMade(CollectionTree *tree);
    void treeDropped();

private:
    void forgetViewer(QWidget *viewer);

    const SettingsFile &m_settings;
    std::function<void(const QString &)> m_tell;
    CollectionDocument &m_document;
    NodeViewers m_viewers;
    std::unique_ptr<NodeViewerFactory> m_factory;
    QPointer<QWidget> m_treeArea;
    QPointer<QWidget> m_dataArea;
    QPointer<CollectionTree> m_tree;
    QPointer<QPlainTextEdit> m_plainViewer;
    QPointer<QTextEdit> m_richViewer;
    QPointer<ImagePane> m_imagePane;
};
