/*
 * Defines the shared tree and viewer pointers, all null at start.
 */
#include "store/store_state.h"

QTreeView *tree_view = nullptr;
QPlainTextEdit *current_plain_viewer = nullptr;
QTextEdit *current_rich_viewer = nullptr;
TScrool *current_image_pane = nullptr;
