#include "search_window/matching_nodes.h"

#include "model/collection_model.h"
#include "store/collection_tree.h"

#include <QList>

namespace {
bool matches(const CollectionModel &model, const TreeNode *node, const SearchText &text, NodeMatch by)
{
    if (by == NodeMatch::DataFileName)
        // The whole name: "MS12" is another file than "MS123".
        return node->hasData() && node->data()->fileName() == text.text();
    // The title as the user typed it, without the cut marker.
    return text.isIn(model.data(model.indexFromNode(node), Qt::EditRole).toString());
}

void collect(const CollectionModel &model, const TreeNode *node, const SearchText &text, NodeMatch by,
             QList<const TreeNode *> &out)
{
    if (matches(model, node, text, by))
        out << node;
    for (int i = 0; i < node->childCount(); ++i)
        collect(model, node->child(i), text, by, out);
}
} // namespace

int selectMatchingNodes(CollectionTree &tree, const CollectionModel &model, const SearchText &text, NodeMatch by)
{
    QList<const TreeNode *> found;
    for (int i = 0; i < model.sectionCount(); ++i)
        collect(model, model.section(i), text, by, found);
    for (const TreeNode *node : found)
        tree.expandRecursively(model.indexFromNode(node));
    // Only the last is selected: each selection shows its node's data, and only the last stays.
    if (!found.isEmpty())
        tree.selectNode(found.last());
    return int(found.size());
}
