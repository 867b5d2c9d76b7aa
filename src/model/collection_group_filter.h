#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <optional>

// The collections of one group over a CollectionListModel: the non-empty lines whose group is
// exactly the group, in file order, and none while no group is set; or the non-empty lines of
// every group. A line that leaves the group (moved, or its group renamed) leaves these rows as well.
class CollectionGroupFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CollectionGroupFilter(QObject *parent = nullptr);

    void setGroup(const QString &group);
    void setAllGroups();
    void clearGroup();
    const std::optional<QString> &group() const { return m_group; }
    bool allGroups() const { return m_all; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::optional<QString> m_group;
    bool m_all = false;
};
