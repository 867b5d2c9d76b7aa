#pragma once

#include "platform/folder_watcher.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class Dialogs;
class DocumentReports;
class NodeDataStore;
class TreeNode;
class Workspace;

// Files of the open collection that someone else changed: the tree file and the data files of
// the nodes shown in this run. The collection's folder and its Res are watched (one watch each),
// and everything is looked at again when the program becomes active, for file systems that tell
// nothing. What nobody waits to save is read anew; where the user's version waits, the user
// chooses which stays in the file, and the other is kept beside it.
class OutsideChanges : public QObject {
    Q_OBJECT
public:
    OutsideChanges(Workspace &workspace, NodeDataStore &nodeData, DocumentReports &reports, Dialogs &dialogs);

    // The folders of the collection open now; none after the return to the list.
    void watchCollection();
    void stopWatching();
    QStringList watchedFolders() const { return m_watcher.folders(); }
    // Looks at every file the program read; a check already running (its question open) is not
    // started again.
    void check();

signals:
    // A second version of a file came or went.
    void conflictCopyChanged();

private:
    void fileChanged(const QString &folder, const QString &fileName);
    void checkTree();
    void checkData();
    void checkShownData(TreeNode *node, const QString &path);
    void reloadTree();
    // Asks which version stays, showing both side by side as often as the user asks.
    int chooseVersion(const QString &text, const QString &mine, const QString &theirs);

    Workspace &m_workspace;
    NodeDataStore &m_nodeData;
    DocumentReports &m_reports;
    Dialogs &m_dialogs;
    FolderWatcher m_watcher;
    // Events come in bursts (a write, its close, a rename): they are looked at once they end.
    QTimer m_settle;
    bool m_checking = false;
};
