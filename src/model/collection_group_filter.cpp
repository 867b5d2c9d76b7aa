#include "model/collection_group_filter.h"

#include "model/collection_list_model.h"

CollectionGroupFilter::CollectionGroupFilter(QObject *parent) : QSortFilterProxyModel(parent) {}

void CollectionGroupFilter::setGroup(const QString &group)
{
    if (m_group == group)
        return;
    m_group = group;
    invalidateFilter();
}

void CollectionGroupFilter::clearGroup()
{
    if (!m_group)
        return;
    m_group.reset();
    invalidateFilter();
}

bool CollectionGroupFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_group)
        return false;
    const QModelIndex line = sourceModel()->index(sourceRow, 0, sourceParent);
    return !line.data(CollectionListModel::EmptyLineRole).toBool()
           && line.data(CollectionListModel::GroupRole).toString() == *m_group;
}
