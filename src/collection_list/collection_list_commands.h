#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CollectionCommands;
class CollectionListFile;
class CollectionListPanel;
class CollectionListStore;
class Workspace;

// The six commands of the collection list panel. Each edit of the list is written back whole at
// once; a refusal says why and leaves the list and the boxes as they were. They follow the panel
// as it was built: its grouping, not a setting changed since.
class CollectionListCommands : public QObject {
    Q_OBJECT
public:
    CollectionListCommands(CollectionListPanel &panel, Workspace &workspace, CollectionCommands &collections,
                           CollectionListStore &store);

    CollectionListStore &store() const { return m_store; }

    void open();
    void create();
    void renameCollection();
    void renameGroup();
    void moveToGroup();
    void deleteCollection();

private:
    // Saves the edited list; on failure puts back before, says why and returns false.
    bool commit(const CollectionListFile &before);
    // Whether the fields can stand in a line of the list file; says why not.
    bool listable(const QStringList &fields) const;
    void removeChosenEntry(int position);
    void deleteData(const QString &folder);

    CollectionListPanel &m_panel;
    Workspace &m_workspace;
    CollectionCommands &m_collections;
    CollectionListStore &m_store;
};
