#pragma once

#include <QString>

class CollectionTree;
class CollectionModel;

// What a node is matched by: the name of its data file, or its title.
enum class NodeMatch { DataFileName, Title };

// Every matching node of the tree is expanded with all it holds, and the last of them in tree
// order becomes the selected node; no match leaves the selection as it was. Returns the number
// of matches.
int selectMatchingNodes(CollectionTree &tree, const CollectionModel &model, const QString &text, NodeMatch by);
