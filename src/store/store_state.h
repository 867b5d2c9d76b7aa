#pragma once

class QPlainTextEdit;
class QTextEdit;
class QTreeView;
class TScrool;

// The controls of the open collection, kept beside the main window: the tree view (none until a
// collection is opened, and again after the return to the list) and the viewers of each kind
// shown most recently.
extern QTreeView *tree_view;
extern QPlainTextEdit *current_plain_viewer;
extern QTextEdit *current_rich_viewer;
extern TScrool *current_image_pane;
