/*
 * Keeps one viewer per node and drops it before the node goes: the model's reset and deletion
 * signals both end in release(). The unsaved mark is a property on the widget itself, so it
 * disappears with its viewer.
 */
#include "store/node_viewers.h"

#include "model/collection_model.h"

namespace {
const char *const kUnsaved = "pramo_unsaved";
}

NodeViewers::NodeViewers(CollectionModel &model, QObject *parent) : QObject(parent)
{
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { releaseAll(); });
    connect(&model, &CollectionModel::nodesAboutToBeDeleted, this, [this](const QList<const TreeNode *> &nodes) {
        for (const TreeNode *n : nodes)
            release(n);
    });
}

NodeViewers::~NodeViewers() { releaseAll(); }

void NodeViewers::attach(const TreeNode *node, QWidget *viewer)
{
    release(node);
    m_viewers.insert(node, viewer);
}

void NodeViewers::release(const TreeNode *node)
{
    // The entry leaves the hash before the signal, so receivers no longer find this viewer by its
    // node; deleteLater() keeps the widget alive while they run.
    if (QWidget *v = m_viewers.take(node).data()) {
        emit viewerReleased(v);
        v->hide();
        v->deleteLater();
    }
}

void NodeViewers::releaseAll()
{
    // A copy of the keys, because release() changes the hash during the loop.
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

QList<TreeNode *> NodeViewers::unsavedNodes() const
{
    QList<TreeNode *> nodes;
    for (auto it = m_viewers.cbegin(); it != m_viewers.cend(); ++it) {
        if (it.value() && it.value()->property(kUnsaved).toBool())
            nodes << const_cast<TreeNode *>(it.key()); // the model owns the nodes; only the viewers are ours
    }
    return nodes;
}
