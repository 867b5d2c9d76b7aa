#pragma once

#include "formats/collection_list_file.h"
#include "model/collection_list_store.h"

#include <QAbstractListModel>
#include <QString>

// The known collections of SpisS.txt as an item model: one row per line of the file, in file
// order, shown by its collection's name. It owns the list file, so every edit goes through it: an
// edit is written whole at once and reaches the rows, and every view of them, only once the file
// holds it. Views of a group's collections and of the groups are proxies over it.
class CollectionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        FolderRole = Qt::UserRole, // field 3, the collection folder
        GroupRole,                 // field 1
        EmptyLineRole,             // true for an empty line, which only the listing of all lines shows
    };
    enum class Edit {
        Done,
        NoSuchLine,  // the entry is no line of the list (any more): nothing to do
        NoSuchGroup, // a move into a group that no line carries
        NotWritten,  // the file refused it; errorCode() and path() say why, the list is as before
    };

    explicit CollectionListModel(QString path, QObject *parent = nullptr);

    // Reads the file again (see CollectionListStore::load); the rows are reset.
    CollectionListStore::LoadResult load();
    FileError::Code errorCode() const { return m_store.errorCode(); }
    QString path() const { return m_store.path(); }
    const CollectionListFile &list() const { return m_store.list(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    CollectionListEntry entry(int row) const { return list().entryAt(row); }
    // The row's line by what it holds, for an edit that must reach that line or none.
    CollectionListRef ref(int row, CollectionListing listing) const { return list().refAt(row, listing); }

    Edit add(const CollectionListEntry &entry);
    Edit rename(const CollectionListRef &ref, const QString &name);
    Edit renameGroup(const QString &from, const QString &to);
    Edit move(const CollectionListRef &ref, const QString &toGroup);
    Edit remove(const CollectionListRef &ref);

private:
    // Writes next; once it is written it becomes the list, between begin and end of its signals.
    template <typename Begin, typename End>
    Edit take(CollectionListFile next, Begin begin, End end);
    Edit changeLine(qsizetype line, const CollectionListFile &next);

    CollectionListStore m_store;
};
