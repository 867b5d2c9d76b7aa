/*
 * Copies a branch of the tree into a flat list of lines and builds nodes from it again. of() puts
 * a parent before its children and stores the parent's index in the list, which lets makeNodes()
 * attach the nodes in one forward pass. placeOf() and nodeAt() turn a node into a path of rows and
 * back, so it can be found again without keeping a pointer to it.
 */
#include "model/node_subtree.h"

#include "formats/field.h"
#include "model/collection_model.h"
#include "model/tree_node.h"

#include <algorithm>
#include <utility>

NodeSubtree NodeSubtree::of(const CollectionModel &model, const TreeNode *node)
{
    NodeSubtree subtree;
    if (!node)
        return subtree;
    // Without recursion, in the tree file's order: a subtree may be as deep as the model allows.
    std::vector<std::pair<const TreeNode *, int>> pending{{node, -1}};
    while (!pending.empty()) {
        const auto [n, parent] = pending.back();
        pending.pop_back();
        TreeFile::Line line;
        line.depth = n->level() - node->level();
        // The cut node's caption is read as fields split by '|', and the second is copied:
        // "x|Name|y" gives "Name".
        line.caption = n == model.cutNode() ? getField(n->caption(), QLatin1Char('|'), 2) : n->caption();
        line.icon = n->icon();
        if (n->hasData())
            line.dataRef = n->data()->data_ref;
        line.parent = parent;
        const int index = int(subtree.m_lines.size());
        subtree.m_lines.push_back(std::move(line));
        // Pushed last to first, since the stack returns the newest entry: children A, B, C come
        // out in that order, each followed by its own branch before the next sibling.
        for (int i = n->childCount() - 1; i >= 0; --i)
            pending.emplace_back(n->child(i), index);
    }
    return subtree;
}

int NodeSubtree::height() const
{
    // Depth counts from the top node at 0, so a lone node and an empty copy both give 0.
    int deepest = 0;
    for (const TreeFile::Line &line : m_lines)
        deepest = std::max(deepest, line.depth);
    return deepest;
}

std::unique_ptr<TreeNode> NodeSubtree::makeNodes() const
{
    if (m_lines.empty())
        return nullptr;
    const auto utf8 = [](const QString &text) { return text.toUtf8(); };
    std::vector<TreeNode *> made(m_lines.size(), nullptr);
    const TreeFile::Line &first = m_lines.front();
    const QByteArray caption = utf8(first.caption), ref = utf8(first.dataRef);
    // Its level is settled when it is put into a model.
    std::unique_ptr<TreeNode> top(TreeNode::make(nullptr, {caption.constData(), size_t(caption.size())}, first.icon,
                                                 first.dataRef.isEmpty() ? std::nullopt
                                                                         : std::optional<std::string_view>(
                                                                               {ref.constData(), size_t(ref.size())})));
    // made runs parallel to m_lines, so a line's parent index finds its node directly.
    made[0] = top.get();
    for (size_t i = 1; i < m_lines.size(); ++i) {
        const TreeFile::Line &line = m_lines[i];
        // A line whose parent does not come earlier, or was not made, is skipped; its slot stays
        // null, so the lines under it are skipped too.
        TreeNode *parent = line.parent >= 0 && size_t(line.parent) < i ? made[size_t(line.parent)] : nullptr;
        if (!parent)
            continue;
        // These arrays must outlive the appendChild() call, which gets views into them.
        const QByteArray c = utf8(line.caption), r = utf8(line.dataRef);
        made[i] = parent->appendChild({c.constData(), size_t(c.size())}, line.icon,
                                      line.dataRef.isEmpty()
                                          ? std::nullopt
                                          : std::optional<std::string_view>({r.constData(), size_t(r.size())}));
    }
    return top;
}

bool NodeSubtree::operator==(const NodeSubtree &other) const
{
    return std::equal(m_lines.begin(), m_lines.end(), other.m_lines.begin(), other.m_lines.end(),
                      [](const TreeFile::Line &a, const TreeFile::Line &b) {
                          return a.depth == b.depth && a.caption == b.caption && a.icon == b.icon
                              && a.dataRef == b.dataRef && a.parent == b.parent;
                      });
}

QList<int> NodeSubtree::placeOf(const TreeNode *node)
{
    QList<int> place;
    // Rows are put in front while climbing, so the list reads from the section down: 2, 0 is the
    // first child of the third section.
    for (const TreeNode *n = node; n; n = n->parent())
        place.prepend(n->row());
    return place;
}

TreeNode *NodeSubtree::nodeAt(const CollectionModel &model, const QList<int> &place)
{
    if (place.isEmpty() || place.front() < 0 || place.front() >= model.sectionCount())
        return nullptr;
    TreeNode *node = model.section(place.front());
    for (qsizetype i = 1; i < place.size(); ++i) {
        if (place[i] < 0 || place[i] >= node->childCount())
            return nullptr;
        node = node->child(place[i]);
    }
    return node;
}
