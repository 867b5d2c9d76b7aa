/*
 * Keeps a copy of the list's group names and brings it in line whenever the list reports a change.
 * An ordinary change goes through follow(), which compares the old names with the new ones and
 * signals just the differences; a reset of the list resets these rows too. The list is held by
 * reference and must outlive this model.
 */
#include "model/collection_group_model.h"

#include "model/collection_list_model.h"

#include <QSet>

CollectionGroupModel::CollectionGroupModel(const CollectionListModel &list, QObject *parent)
    : QAbstractListModel(parent), m_list(list), m_groups(list.list().groups())
{
    connect(&list, &QAbstractItemModel::rowsInserted, this, &CollectionGroupModel::follow);
    connect(&list, &QAbstractItemModel::rowsRemoved, this, &CollectionGroupModel::follow);
    connect(&list, &QAbstractItemModel::dataChanged, this, &CollectionGroupModel::follow);
    connect(&list, &QAbstractItemModel::layoutChanged, this, &CollectionGroupModel::follow);
    connect(&list, &QAbstractItemModel::modelReset, this, &CollectionGroupModel::reset);
}

int CollectionGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant CollectionGroupModel::data(const QModelIndex &index, int role) const
{
    // Views ask for the text of no entry too.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return QVariant();
    return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(m_groups.at(index.row())) : QVariant();
}

void CollectionGroupModel::reset()
{
    beginResetModel();
    m_groups = m_list.list().groups();
    endResetModel();
}

// From A, B, C to C, A, D: B is removed, A and C swap places by a layout change, and D is inserted
// at row 2.
void CollectionGroupModel::follow()
{
    const QStringList next = m_list.list().groups();
    if (next == m_groups)
        return;
    // Gone first, then the ones that stay put in their new order, then the new ones: a group
    // that stays is never removed and inserted again, so nothing loses it.
    const QSet<QString> wanted(next.begin(), next.end());
    // From the end, so that a removal does not shift the rows still to be looked at.
    for (qsizetype i = m_groups.size() - 1; i >= 0; --i) {
        if (!wanted.contains(m_groups.at(i))) {
            beginRemoveRows(QModelIndex(), int(i), int(i));
            m_groups.removeAt(i);
            endRemoveRows();
        }
    }
    const QSet<QString> staying(m_groups.begin(), m_groups.end());
    QStringList kept;
    for (const QString &group : next) {
        if (staying.contains(group))
            kept << group;
    }
    if (kept != m_groups) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Taken after the signal, because a view may make persistent indexes in answer to it.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        // m_groups still has the old order here, which the old rows need to find their names.
        for (const QModelIndex &index : before)
            after << this->index(int(kept.indexOf(m_groups.at(index.row()))));
        m_groups = kept;
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // What stayed is now in the order of next, so the first difference at a row can only be a
    // missing group, and inserting it puts the rows after it right.
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (i >= m_groups.size() || m_groups.at(i) != next.at(i)) {
            beginInsertRows(QModelIndex(), int(i), int(i));
            m_groups.insert(i, next.at(i));
            endInsertRows();
        }
    }
}
