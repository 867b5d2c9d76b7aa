#pragma once

#include "formats/tree_file.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class CollectionModel;
class TreeNode;

// A node with its subtree as lines of a tree file, apart from any model: what the tree's copy and
// cut hold while the user goes to another collection. The first line is the node itself, at depth
// 0; every other line names its parent by index, as TreeFile reads them.
class NodeSubtree {
public:
    // The node as the tree file would hold it: the cut node without its marker.
    static NodeSubtree of(const CollectionModel &model, const TreeNode *node);

    std::vector<TreeFile::Line> &lines() { return m_lines; }
    const std::vector<TreeFile::Line> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.empty(); }
    // How many levels lie below the first node.
    int height() const;
    // Nodes made anew from the lines, to be put into a model (CollectionModel::insertNode).
    std::unique_ptr<TreeNode> makeNodes() const;

    bool operator==(const NodeSubtree &other) const;

    // Where a node sits, as the rows from the top of the tree, and the node at such a place.
    static QList<int> placeOf(const TreeNode *node);
    static TreeNode *nodeAt(const CollectionModel &model, const QList<int> &place);

private:
    std::vector<TreeFile::Line> m_lines;
};
