#pragma once

#include "search/search_text.h"

class CollectionTree;
class CollectionModel;

// What a node is matched by: the name of its data file, or its title.
enum class NodeMatch { DataFileName, Title };

// Every matching node of the tree is expanded with all it holds, and the last of them in tree
// order becomes the selected node; no match leaves the selection as it was. Returns the number
// of matches.
// A data file's name is matched whole and exactly.
int selectMatchingNodes(CollectionTree &tree, const CollectionModel &model, const SearchText &text, NodeMatch by);
