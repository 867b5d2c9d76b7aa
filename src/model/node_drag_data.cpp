#include "model/node_drag_data.h"

#include "model/collection_model.h"

QString NodeDragData::mimeType() { return QStringLiteral("application/x-pramo-tree-node"); }

NodeDragData::NodeDragData(const QModelIndex &index) : m_index(index)
{
    // Views look for a format they know before they ask the model.
    setData(mimeType(), QByteArray());
}

QModelIndex NodeDragData::nodeIndex(const QMimeData *data, const CollectionModel &model)
{
    const auto *node = qobject_cast<const NodeDragData *>(data);
    if (!node || node->m_index.model() != &model)
        return {};
    return node->m_index;
}
