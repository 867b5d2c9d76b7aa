/*
 * Filters the list's lines down to one group, to every group or to none. The setters keep m_group
 * and m_all exclusive and filter again only when the choice changed.
 */
#include "model/collection_group_filter.h"

#include "model/collection_list_model.h"

CollectionGroupFilter::CollectionGroupFilter(QObject *parent) : QSortFilterProxyModel(parent) {}

void CollectionGroupFilter::setGroup(const QString &group)
{
    if (m_group == group && !m_all)
        return;
    m_group = group;
    m_all = false;
    invalidateFilter();
}

void CollectionGroupFilter::setAllGroups()
{
    if (m_all)
        return;
    m_group.reset();
    m_all = true;
    invalidateFilter();
}

void CollectionGroupFilter::clearGroup()
{
    if (!m_group && !m_all)
        return;
    m_group.reset();
    m_all = false;
    invalidateFilter();
}

bool CollectionGroupFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_group && !m_all)
        return false;
    const QModelIndex line = sourceModel()->index(sourceRow, 0, sourceParent);
    // m_group is read only when m_all is false, and then the check above has made sure that it is
    // set.
    return !line.data(CollectionListModel::EmptyLineRole).toBool()
           && (m_all || line.data(CollectionListModel::GroupRole).toString() == *m_group);
}
