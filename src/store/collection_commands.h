#pragma once

#include <QString>

// The commands on whole collections and the loading of a collection into the main tree.
extern QString start_folder;
extern bool opened_by_dialog;

// Loads the collection at folder into the tree, which becomes current_collection_path once what is
// pending was saved into the collection open so far (SaveBeforeLeaving); false when the user
// stays with that one. displayName is the caption the collection list chose for it (used when the
// list is kept and the folder dialog did not open it).
bool OpenCollection(const QString &folder, const QString &displayName = QString());
void OpenCollectionCommand();
void SaveCollectionCommand(bool saveAs);
void NewCollectionCommand();
void ExitCommand();
// The return to the collection list (OP_SP).
void ReturnToCollectionList();
// Writes what is unsaved into the open collection: a rename in progress, the shown data and any
// viewer whose save failed, then the tree. False when a write failed (the user was told).
bool SavePendingChanges();
// The one question about saving, asked only after a failed save: true to go on without saving.
bool ConfirmDropUnsaved();
// SavePendingChanges() before the tree is dropped; after a failure, true only when the user
// gives the unsaved edits up.
bool SaveBeforeLeaving();
