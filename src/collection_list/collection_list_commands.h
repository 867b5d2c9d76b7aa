#pragma once

#include <QObject>
#include <QString>

class CollectionCommands;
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
    // The chosen entry of the group box, empty when none is chosen or the panel has no group box.
    QString chosenGroup() const;
    void save();
    void removeChosenEntry(int position);
    void deleteData(const QString &folder);

    CollectionListPanel &m_panel;
    Workspace &m_workspace;
    CollectionCommands &m_collections;
    CollectionListStore &m_store;
};
