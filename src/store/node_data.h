#pragma once

#include "model/data_kind.h"

class QPlainTextEdit;
class QTextEdit;
class QWidget;
class TreeNode;
class TScrool;

// Showing, loading, saving and exporting the data of the tree's nodes.

// The tree's selection handler: saves the node being left when its data changed, hides its
// viewer, shows (making and loading it when needed) the viewer of the new node, switches the
// buttons of the kind and writes the tree file when the tree changed.
void ShowNodeData(TreeNode *oldNode, TreeNode *newNode);
// Saves the data of a node (the selected one without an argument); names the data file at the
// first save, and writes the tree when it changed unless the caller writes it right after.
// False when a write failed: the user was told and data_changed stays set.
bool SaveNodeData(TreeNode *node, bool writeTree = true);
bool SaveSelectedNodeData(bool writeTree = true);
void ExportNodeData();

// Viewers of a node, made empty (SetNodeData) or filled from the data file (false when the file
// is missing or damaged; the viewer stays attached either way).
QPlainTextEdit *CreatePlainViewer(TreeNode *node);
QTextEdit *CreateRichViewer(TreeNode *node);
TScrool *CreateImagePane(TreeNode *node);
bool LoadPlainText(TreeNode *node);
bool LoadRichText(TreeNode *node);
bool LoadImages(TreeNode *node);

// The viewer on screen: the highlighted node's, unless its load failed; none without a tree.
// The data commands act on this viewer only, never on one the user left behind.
QWidget *ShownViewer();
QWidget *ShownViewerOf(const TreeNode *node);
// The buttons of the data commands follow the viewer on screen: the text buttons for a text,
// enabled only while one is shown, LOAD_IM exactly while a picture column is shown, FONT_TEXT
// while any viewer is.
void SwitchKindButtons(const QWidget *shown);
// An edit made by a command rather than by typing counts like any other.
void MarkDataChanged(QWidget *viewer);
// Applies the configured font of a kind to an empty text viewer.
void ApplyConfiguredFont(QWidget *viewer, DataKind kind);
// LOAD_IM: a picture file into the picture column on screen; nothing without one.
void LoadPictureCommand();
