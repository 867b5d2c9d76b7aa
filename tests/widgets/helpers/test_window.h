#pragma once

#include "app/command_handler.h"
#include "app/main_window.h"
#include "controls/notice_window.h"
#include "formats/settings_file.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/document_reports.h"
#include "store/node_data_commands.h"
#include "store/node_data_store.h"
#include "store/tree_editor.h"
#include "store/workspace.h"

#include <memory>

class Dialogs;

// The settings every window of a test is built with.
SettingsFile &settings();
// A main window over settings(); it becomes the window the accessors below reach.
std::unique_ptr<MainWindow> makeMainWindow(Dialogs &dialogs);

// The newest window a test built, and the parts of it the tests look at.
MainWindow *mainWindow();
Workspace &workspace();
CollectionDocument &collectionDocument();
CollectionModel &collectionModel();
CollectionTree *collectionTree();
const MainWindowBars &bars();

// The main window's title without the mark of unsaved changes ("[*]", shown as "*" or nothing).
QString shownTitle(const QWidget *window = nullptr);

// The commands as the buttons and the popup menu give them.
void editTree(TreeCommand command);
void setNodeData();
