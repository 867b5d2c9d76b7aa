/*
 * Maps nodes to their widgets through guarded pointers, so a widget destroyed elsewhere reads as
 * null and is passed over. An entry leaves either by release, which schedules the widget's
 * deletion, or by takeSubtree, which hands it over alive for a later putBack. The unsaved mark is
 * a dynamic property of the widget itself and therefore travels with it.
 */
#include "store/node_viewers.h"

#include "model/collection_model.h"
#include "model/tree_node.h"

namespace {
const char *const kUnsaved = "pramo_unsaved";
}

NodeViewers::NodeViewers(CollectionModel &model, QObject *parent) : QObject(parent)
{
    // The keys are bare node pointers, so entries must go before the nodes do; otherwise a new
    // node at the same address could find an old viewer.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { releaseAll(); });
    connect(&model, &CollectionModel::nodesAboutToBeDeleted, this, [this](const QList<const TreeNode *> &nodes) {
        for (const TreeNode *n : nodes)
            release(n);
    });
}

NodeViewers::~NodeViewers() { releaseAll(); }

void NodeViewers::attach(const TreeNode *node, QWidget *viewer)
{
    // The viewer passed in must not be the one already attached to this node, since this would
    // schedule its deletion.
    release(node);
    m_viewers.insert(node, viewer);
}

void NodeViewers::release(const TreeNode *node)
{
    // The entry is taken out before the signal, so a listener that looks the node up finds no
    // viewer. deleteLater lets a handler still running in the widget finish.
    if (QWidget *v = m_viewers.take(node).data()) {
        emit viewerReleased(v);
        v->hide();
        v->deleteLater();
    }
}

NodeViewers::Kept NodeViewers::takeSubtree(const TreeNode *top)
{
    Kept kept;
    for (auto it = m_viewers.begin(); it != m_viewers.end();) {
        if (it.key()->isInSubtreeOf(top) && it.value()) {
            QWidget *v = it.value();
            kept.insert(it.key(), v);
            // erase gives the next position. Listeners to the signal below must not attach or
            // release viewers, as that would upset the running iterator.
            it = m_viewers.erase(it);
            emit viewerReleased(v);
            v->hide();
        } else {
            ++it;
        }
    }
    return kept;
}

void NodeViewers::putBack(const Kept &kept)
{
    // The nodes must be back under the same addresses. Viewers destroyed in the meantime are
    // skipped.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (it.value())
            attach(it.key(), it.value());
    }
}

void NodeViewers::releaseAll()
{
    // The keys are copied because release changes the hash.
    const auto nodes = m_viewers.keys();
    for (const TreeNode *n : nodes)
        release(n);
}

void NodeViewers::setUnsaved(const TreeNode *node, bool unsaved)
{
    if (QWidget *v = viewer(node))
        v->setProperty(kUnsaved, unsaved);
}

void NodeViewers::markUnsaved(QWidget *viewer) { viewer->setProperty(kUnsaved, true); }

bool NodeViewers::isUnsaved(const TreeNode *node) const
{
    const QWidget *v = viewer(node);
    // A viewer that was never marked has no such property, which reads as false.
    return v && v->property(kUnsaved).toBool();
}

QList<TreeNode *> NodeViewers::nodes() const
{
    QList<TreeNode *> nodes;
    for (auto it = m_viewers.cbegin(); it != m_viewers.cend(); ++it) {
        if (it.value())
            nodes << const_cast<TreeNode *>(it.key()); // the model owns the nodes; only the viewers are ours
    }
    return nodes;
}

QList<TreeNode *> NodeViewers::unsavedNodes() const
{
    QList<TreeNode *> nodes;
    for (auto it = m_viewers.cbegin(); it != m_viewers.cend(); ++it) {
        if (it.value() && it.value()->property(kUnsaved).toBool())
            nodes << const_cast<TreeNode *>(it.key()); // the model owns the nodes; only the viewers are ours
    }
    return nodes;
}
