#pragma once

#include <QAbstractListModel>
#include <QStringList>

class CollectionListModel;

// The groups of a collection list, each once, in the order of their first lines: what a group box
// offers. It follows every change of the list; a group that stays keeps its persistent indexes
// where the groups only changed order, so a box that chose it still has it chosen.
class CollectionGroupModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CollectionGroupModel(const CollectionListModel &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString group(int row) const { return m_groups.value(row); }
    // The row of a group, compared exactly; -1 when no line carries it.
    int rowOf(const QString &group) const { return int(m_groups.indexOf(group)); }

private:
    void follow();
    void reset();

    const CollectionListModel &m_list;
    QStringList m_groups;
};
