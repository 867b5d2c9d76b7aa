/*
 * Shows the list file's lines as rows and carries out the edits on them. An edit changes a copy of
 * the list, and take() writes that copy to the file before it replaces the list in memory, so a
 * failed write leaves the rows as they were. Edits name their line by a reference that is looked
 * up anew, and one that is no longer found changes nothing.
 */
#include "model/collection_list_model.h"

#include <utility>

CollectionListModel::CollectionListModel(QString path, QObject *parent)
    : QAbstractListModel(parent), m_store(std::move(path))
{
}

CollectionListStore::LoadResult CollectionListModel::load()
{
    beginResetModel();
    // The rows are reset whatever the result, since a failed read leaves the list empty.
    const CollectionListStore::LoadResult result = m_store.load();
    endResetModel();
    return result;
}

int CollectionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list().size());
}

QVariant CollectionListModel::data(const QModelIndex &index, int role) const
{
    // Views ask for the text of no entry too.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return list().fieldAt(index.row(), 2);
    case FolderRole: return list().fieldAt(index.row(), 3);
    case GroupRole: return list().fieldAt(index.row(), 1);
    case EmptyLineRole: return list().isEmptyAt(index.row());
    default: return QVariant();
    }
}

template <typename Begin, typename End>
CollectionListModel::Edit CollectionListModel::take(CollectionListFile next, Begin begin, End end)
{
    // The write comes before begin(): once rows are announced as inserted or removed, the change
    // has to follow, and a failure could no longer be taken back.
    if (m_store.write(next) != 0)
        return Edit::NotWritten;
    begin();
    m_store.list() = std::move(next);
    end();
    return Edit::Done;
}

CollectionListModel::Edit CollectionListModel::changeLine(qsizetype line, const CollectionListFile &next)
{
    // A changed line needs no announcement beforehand, so begin is empty and the signal follows
    // once the new list is in place.
    return take(next, [] {}, [this, line] { emit dataChanged(index(int(line)), index(int(line))); });
}

CollectionListModel::Edit CollectionListModel::add(const CollectionListEntry &entry)
{
    CollectionListFile next = list();
    next.add(entry.group, entry.name, entry.folder);
    // The new line goes to the end, so its row is the count before the edit.
    const int row = rowCount();
    return take(std::move(next), [this, row] { beginInsertRows(QModelIndex(), row, row); },
                [this] { endInsertRows(); });
}

CollectionListModel::Edit CollectionListModel::rename(const CollectionListRef &ref, const QString &name)
{
    const qsizetype line = list().find(ref);
    if (line < 0)
        return Edit::NoSuchLine;
    CollectionListFile next = list();
    next.renameAt(int(line), name);
    return changeLine(line, next);
}

CollectionListModel::Edit CollectionListModel::renameGroup(const QString &from, const QString &to)
{
    const QList<qsizetype> lines = list().linesOf(from);
    if (lines.isEmpty())
        return Edit::NoSuchLine;
    CollectionListFile next = list();
    next.renameGroup(from, to);
    const int first = int(lines.first());
    const int last = int(lines.last());
    return take(std::move(next), [] {}, [this, first, last] { emit dataChanged(index(first), index(last)); });
}

CollectionListModel::Edit CollectionListModel::move(const CollectionListRef &ref, const QString &toGroup)
{
    CollectionListFile next = list();
    switch (next.move(ref, toGroup)) {
    case CollectionListFile::MoveResult::NoSuchGroup: return Edit::NoSuchGroup;
    case CollectionListFile::MoveResult::NoSuchCollection: return Edit::NoSuchLine;
    case CollectionListFile::MoveResult::Moved: break;
    }
    // The reference is looked up in the list as it still is, because in next the line already
    // carries the new group. The move is reported as a change of that row, not as moved rows.
    return changeLine(list().find(ref), next);
}

CollectionListModel::Edit CollectionListModel::remove(const CollectionListRef &ref)
{
    const qsizetype line = list().find(ref);
    if (line < 0)
        return Edit::NoSuchLine;
    CollectionListFile next = list();
    next.deleteAt(int(line));
    // The row is the same number in the old list and the view, as the model has one row for each
    // line.
    const int row = int(line);
    return take(std::move(next), [this, row] { beginRemoveRows(QModelIndex(), row, row); },
                [this] { endRemoveRows(); });
}
