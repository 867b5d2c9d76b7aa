#pragma once

#include <QString>

class CollectionModel;
struct CollectionState;

// The open collection's model, one for the run, and the writes of its tree file.
CollectionModel &collection_model();
CollectionState &collection_state();

// A new main window starts with no collection open.
void ResetStore();

// Writes the tree file of the open collection when the tree has nodes. A failed write is shown
// with its file error and leaves tree_changed set; a success clears it. False on failure, also
// for a damaged tree file that could not be copied aside, which is never written over.
bool WriteTreeFile();
// WriteTreeFile() when tree_changed is set.
bool WriteTreeFileIfChanged();
// Ends a rename in progress in the tree, so that what is saved next holds it.
void CommitTreeEditor();
