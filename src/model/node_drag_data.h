#pragma once

#include <QMimeData>
#include <QPersistentModelIndex>

class CollectionModel;

// A node dragged in the tree view. It never leaves the program: it names the node by a
// persistent index, which goes invalid when the node goes while the drag is under way, and only
// the model it came from takes it.
class NodeDragData : public QMimeData {
    Q_OBJECT
public:
    static QString mimeType();

    explicit NodeDragData(const QModelIndex &index);

    // The index of the node, invalid when it is gone or the data came from elsewhere.
    static QModelIndex nodeIndex(const QMimeData *data, const CollectionModel &model);

private:
    QPersistentModelIndex m_index;
};
