#pragma once

#include <QString>

// The commands on whole collections and the loading of a collection into the main tree.
extern QString start_folder;
extern bool opened_by_dialog;

// Loads the collection at current_collection_path into the tree. displayName is the caption the
// collection list chose for it (used when the list is kept and the folder dialog did not open it).
void OpenCollection(const QString &displayName = QString());
void OpenCollectionCommand();
void SaveCollectionCommand(bool saveAs);
void NewCollectionCommand();
void ExitCommand();
// The return to the collection list (OP_SP).
void ReturnToCollectionList();
// Writes what is unsaved before the collection leaves the window: the shown data, then the tree.
void SavePendingChanges();
