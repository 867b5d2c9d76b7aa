#pragma once

#include "store/data_file_copies.h"
#include "store/tree_view_memory.h"
#include "texts/texts.h"

#include <QObject>
#include <QString>
#include <vector>

class CollectionListModel;
class Dialogs;
class DocumentReports;
class NodeDataStore;
class NoticeWindow;
class Workspace;
struct SettingsFile;

// The commands on whole collections and the loading of a collection into the main tree.
class CollectionCommands : public QObject {
    Q_OBJECT
public:
    CollectionCommands(Workspace &workspace, NodeDataStore &nodeData, DocumentReports &reports,
                       const SettingsFile &settings, Dialogs &dialogs, NoticeWindow &notice, QObject *parent = nullptr);

    // Loads the collection at folder into the tree, which becomes the document's folder once
    // what is pending was saved into the collection open so far (saveBeforeLeaving); false when
    // the user stays with that one. displayName is the caption the collection list chose for it
    // (used when the list is kept and the folder dialog did not open it).
    bool openCollection(const QString &folder, const QString &displayName = QString());
    void openCollectionCommand();
    void saveCollectionCommand(bool saveAs);
    void newCollectionCommand();
    // The return to the collection list (OP_SP).
    void returnToCollectionList();
    // The one question about saving, asked only after a failed save: true to go on without saving.
    bool confirmDropUnsaved();
    // Everything pending is saved before the tree is dropped; after a failure, true only when the
    // user gives the unsaved edits up.
    bool saveBeforeLeaving();

    // The list of known collections, which a new collection joins; none, and it joins none.
    void setCollectionList(CollectionListModel *list) { m_list = list; }
    // Adds a collection just made to the list, unless a line names its folder: in group when
    // grouping is on, otherwise in none. A refused write is said.
    void listNewCollection(const QString &folder, const QString &group);

    // Keeps the open branches and the current node of the collection shown, for its next opening.
    void rememberTreeView();
    const TreeViewMemory &treeViewMemory() const { return m_treeMemory; }

    // The folder the folder dialogs start in.
    QString startFolder() const { return m_startFolder; }

signals:
    // A collection is shown in the tree: the collection list makes way.
    void treeShown();
    // The tree is gone: the collection list comes back with no choice made.
    void collectionListRequested();

private:
    void loadCollection(const QString &folder, const QString &displayName);
    // The copies of the data files the tree names, from fromFolder's Res into the open
    // collection's, where none of that name is; false, with the user told, when another file of
    // the name is there.
    bool planDataCopies(const QString &fromFolder, std::vector<DataFileCopies::Copy> *copies);
    void showWarning(Txt message);

    Workspace &m_workspace;
    NodeDataStore &m_nodeData;
    DocumentReports &m_reports;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
    NoticeWindow &m_notice;
    QString m_startFolder;
    bool m_openedByDialog = false;
    TreeViewMemory m_treeMemory;
    CollectionListModel *m_list = nullptr;
};
