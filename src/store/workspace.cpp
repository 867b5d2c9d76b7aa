/*
 * Ties the tree view and the data viewers to the open document. setPanes comes first; ensureTree
 * then makes the tree on demand, and dropTree removes it together with the document's nodes. Node
 * changes and menu commands of the tree are passed on as signals of this class. The tree and the
 * latest viewer of each kind are held in QPointers, which turn null by themselves if the widget is
 * destroyed elsewhere.
 */
#include "store/workspace.h"

#include "platform/qt/anchors.h"
#include "model/font_convert.h"
#include "model/collection_folder.h"
#include "model/settings_store.h"
#include "store/collection_tree.h"
#include "store/empty_pane_hint.h"
#include "store/node_data_store.h"
#include "store/node_viewer_factory.h"
#include "store/image_pane.h"
#include "store/plain_text_fill.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTextEdit>

// The factory receives this object before the panes, tree and viewer pointers are constructed, so
// its constructor may keep the reference but must not use those members.
Workspace::Workspace(CollectionDocument &document, const SettingsFile &settings, std::function<void(const QString &)> tell,
                     Spelling &spelling, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_tell(std::move(tell)),
      m_document(document),
      m_viewers(document.model()),
      m_factory(std::make_unique<NodeViewerFactory>(*this, settings, spelling))
{
    connect(&m_viewers, &NodeViewers::viewerReleased, this, &Workspace::forgetViewer);
    // A change that comes while there is no tree is not lost: ensureTree asks the document for the
    // state.
    connect(&document, &CollectionDocument::treeReadOnlyChanged, this, [this](bool readOnly) {
        if (m_tree)
            m_tree->setReadOnly(readOnly);
    });
}

Workspace::~Workspace()
{
    // The view goes before the model it shows, and no handler of ours sees it or a viewer go.
    m_viewers.disconnect(this);
    // The pointer is already null if the pane took the tree with it. Otherwise the tree is deleted
    // at once, unlike in dropTree, as it must not outlast this destructor.
    if (m_tree) {
        m_tree->disconnect(this);
        delete m_tree.data();
    }
}

void Workspace::setPanes(QWidget *treeArea, QWidget *dataArea)
{
    m_treeArea = treeArea;
    m_dataArea = dataArea;
    if (dataArea)
        new EmptyPaneHint(*this, dataArea);
}

QWidget *Workspace::dataArea() const { return m_dataArea; }
CollectionTree *Workspace::tree() const { return m_tree; }
QPlainTextEdit *Workspace::plainViewer() const { return m_plainViewer; }
QTextEdit *Workspace::richViewer() const { return m_richViewer; }
ImagePane *Workspace::imagePane() const { return m_imagePane; }

CollectionTree *Workspace::ensureTree()
{
    if (m_tree)
        return m_tree;
    // The tree area must have been set, since its size is read below.
    auto *tree = new CollectionTree(model(), m_tell, m_treeArea);
    // Stored before the font is applied, because applyTreeFont works on m_tree and does nothing
    // while it is null.
    m_tree = tree;
    applyTreeFont();
    // Leaves a gap at the right and the bottom: an area of 300 by 500 gives a tree of 299 by 490.
    tree->setGeometry(0, 0, m_treeArea->width() - 1, m_treeArea->height() - 10);
    setAnchors(tree, AnchorAll);
    connect(tree, &CollectionTree::currentNodeChanged, this,
            [this](TreeNode *from, TreeNode *to) {
                emit selectedNodeChanging();
                emit currentNodeChanged(from, to);
            });
    connect(tree, &CollectionTree::commandRequested, this, &Workspace::treeCommandRequested);
    // The connections are made by now, so a selection that a listener makes in the new tree is
    // already passed on.
    emit treeMade(tree);
    tree->setReadOnly(m_document.treeReadOnly());
    tree->show();
    return tree;
}


void Workspace::applyTreeFont()
{
    if (!m_tree)
        return;
    if (const auto &f = m_settings.yes_font_tree)
        NodeViewerFactory::applyFont(m_tree, *f);
    else
        NodeViewerFactory::clearFont(m_tree);
}

void Workspace::dropTree()
{
    CollectionTree *tree = m_tree;
    if (!tree)
        return;
    {
        // While the selection model is silent, clearing the current index sets off no reaction to
        // a node change for nodes that are about to go. The index is cleared before the document
        // drops them.
        const QSignalBlocker quiet(tree->selectionModel());
        tree->setCurrentIndex(QModelIndex());
    }
    m_document.clearTree();
    emit treeDropped();
    tree->hide();
    // Listeners of treeDropped still find the old tree through tree(); from here on ensureTree
    // would make a new one.
    m_tree = nullptr;
    tree->disconnect(this);
    // Deleted only once control is back in the event loop, so a call that began in a handler of
    // the tree can return through it. The disconnect keeps its late signals away until then.
    tree->deleteLater();
}

bool Workspace::hasUnsavedChanges() const
{
    return m_document.isModified() || !m_viewers.unsavedNodes().isEmpty();
}

void Workspace::commitTreeEditor()
{
    if (m_tree)
        m_tree->commitEditor();
}

TreeNode *Workspace::selectedNode() const { return m_tree ? m_tree->selectedNode() : nullptr; }

TreeNode *Workspace::currentNode() const
{
    return m_tree ? model().nodeFromIndex(m_tree->currentIndex()) : nullptr;
}

// Neither text class derives from the other, so the order of the casts does not matter. The
// pointers of the other kinds stay, and null changes nothing.
void Workspace::setCurrentViewer(QWidget *viewer)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        m_plainViewer = plain;
    else if (auto *rich = qobject_cast<QTextEdit *>(viewer))
        m_richViewer = rich;
    else if (auto *pane = qobject_cast<ImagePane *>(viewer))
        m_imagePane = pane;
}

// Compares and clears by hand, because a QPointer turns null only when the widget is really
// destroyed.
void Workspace::forgetViewer(QWidget *viewer)
{
    if (viewer == m_plainViewer.data())
        m_plainViewer = nullptr;
    if (viewer == m_richViewer.data())
        m_richViewer = nullptr;
    if (viewer == m_imagePane.data())
        m_imagePane = nullptr;
}

void Workspace::hideCurrentViewers()
{
    for (QWidget *v : {static_cast<QWidget *>(m_plainViewer), static_cast<QWidget *>(m_richViewer),
                       static_cast<QWidget *>(m_imagePane)}) {
        if (v)
            v->hide();
    }
    m_plainViewer = nullptr;
    m_richViewer = nullptr;
    m_imagePane = nullptr;
    // A null viewer is of kind None, which also reports the text search as unavailable.
    announceShown(nullptr);
}

QWidget *Workspace::shownViewerOf(const TreeNode *node) const
{
    QWidget *viewer = node ? m_viewers.viewer(node) : nullptr;
    // isHidden looks at the viewer's own state only, so one in a window that is itself not visible
    // yet still counts as shown.
    return viewer && !viewer->isHidden() ? viewer : nullptr;
}

QWidget *Workspace::shownViewer() const
{
    // Goes by the highlighted node and not by the latest viewers, which may belong to another
    // node.
    QWidget *viewer = m_tree ? shownViewerOf(m_tree->selectedNode()) : nullptr;
    // A command never sees a part of a text.
    PlainTextFill::finish(viewer);
    return viewer;
}

DataKind Workspace::kindOf(const QWidget *viewer)
{
    if (qobject_cast<const ImagePane *>(viewer))
        return DataKind::Images;
    if (qobject_cast<const QTextEdit *>(viewer))
        return DataKind::FormattedText;
    if (qobject_cast<const QPlainTextEdit *>(viewer))
        return DataKind::PlainText;
    return DataKind::None;
}

void Workspace::announceShown(const QWidget *viewer)
{
    const DataKind kind = kindOf(viewer);
    emit dataKindShown(kind);
    emit searchInTextAvailable(kind == DataKind::PlainText || kind == DataKind::FormattedText);
}

void Workspace::markDataChanged(QWidget *viewer)
{
    // Two marks are set: the document's pending flag, which TreeUndo::leaveNode can take back, and
    // the viewer's own.
    m_document.setDataPending(true);
    NodeViewers::markUnsaved(viewer);
}
