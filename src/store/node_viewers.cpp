#include "store/node_viewers.h"

#include "model/collection_model.h"
#include "store/collection_store.h"
#include "store/store_state.h"

#include "store/tscrool.h"

#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
void forgetCurrent(QWidget *viewer)
{
    if (viewer == static_cast<QWidget *>(current_plain_viewer))
        current_plain_viewer = nullptr;
    if (viewer == static_cast<QWidget *>(current_rich_viewer))
        current_rich_viewer = nullptr;
    if (viewer == static_cast<QWidget *>(current_image_pane))
        current_image_pane = nullptr;
}
} // namespace

NodeViewers &NodeViewers::instance()
{
    static NodeViewers viewers;
    return viewers;
}

NodeViewers::NodeViewers()
{
    CollectionModel &model = collection_model();
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [this] { releaseAll(); });
    QObject::connect(&model, &CollectionModel::nodesAboutToBeDeleted,
                     [this](const QList<const TreeNode *> &nodes) {
                         for (const TreeNode *n : nodes)
                             release(n);
                     });
}

void NodeViewers::attach(const TreeNode *node, QWidget *viewer)
{
    release(node);
    m_viewers.insert(node, viewer);
}

void NodeViewers::release(const TreeNode *node)
{
    if (QWidget *v = m_viewers.take(node).data()) {
        forgetCurrent(v);
        v->hide();
        v->deleteLater();
    }
}

void NodeViewers::releaseAll()
{
    const auto nodes = m_viewers.keys();
    for (const TreeNode *n : nodes)
        release(n);
}

void NodeViewers::setUnsaved(const TreeNode *node, bool unsaved)
{
    if (QWidget *v = viewer(node))
        v->setProperty("pramo_unsaved", unsaved);
}

QList<TreeNode *> NodeViewers::unsavedNodes() const
{
    QList<TreeNode *> nodes;
    for (auto it = m_viewers.cbegin(); it != m_viewers.cend(); ++it) {
        if (it.value() && it.value()->property("pramo_unsaved").toBool())
            nodes << const_cast<TreeNode *>(it.key()); // the model owns the nodes; only the viewers are ours
    }
    return nodes;
}
