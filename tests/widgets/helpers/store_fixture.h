#pragma once

#include "platform/scripted_dialogs.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class MainWindow;
class TreeNode;

// A main window over a collection in a temporary folder, driven through scripted dialogs.
class StoreFixture {
public:
    StoreFixture();
    ~StoreFixture();

    QString root() const { return m_dir.path(); }
    // Makes folder/name with Res and the tree file; returns the collection folder.
    QString makeCollection(const QString &name, const QByteArray &treeFile);
    // Opens the folder through the menu command, answering its folder dialog.
    void open(const QString &folder);
    // Closes the window, as at the end of a run, and opens the folder in a new one.
    void reopen(const QString &folder);
    // A new window over the present settings(), as at a new start.
    void restart() { newWindow(); }
    // The node at a path of rows from the top ("0/1" is the second child of the first section).
    TreeNode *node(const QString &rows) const;
    void select(const QString &rows);
    QByteArray treeFile(const QString &folder) const;
    QByteArray read(const QString &path) const;
    // Puts a folder in a file's place, or a file in a folder's, so that every write there fails
    // whoever runs the tests; unblockWrites() puts back an empty one of the first kind.
    static void blockWrites(const QString &path);
    static void unblockWrites(const QString &path);

    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

private:
    void newWindow();
    QTemporaryDir m_dir;
};
