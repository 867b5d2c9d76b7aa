/*
 * Writes the open branches and the current node of a collection's tree to a JSON file and puts
 * them back later. The file holds a list of entries, the latest remembered first, each under its
 * cleaned folder path. A node is stored as a flat path of pairs, caption and number among siblings
 * of that caption, from the top level down. Steps translates between nodes and such pairs in both
 * directions: remember goes through pathOf, restore through nodeAt.
 */
#include "store/tree_view_memory.h"

#include "model/collection_model.h"
#include "model/tree_node.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

namespace {

// More than the entries the file holds at its bounds ever take.
constexpr qint64 kFileLimit = qint64(16) << 20;

const QLatin1StringView kFolderKey("folder");
const QLatin1StringView kCurrentKey("current");
const QLatin1StringView kOpenKey("open");

// Cleaning makes "a/b/" and "a/./b" both "a/b", so one folder does not get two entries. It works
// on the text alone, and the keys are later compared exactly.
QString keyOf(const QString &folder) { return QDir::cleanPath(folder); }

// The caption as the tree file holds it: the cut node's without its marker.
QString captionOf(const CollectionModel &model, const TreeNode *node)
{
    return node == model.cutNode() ? model.data(model.indexFromNode(node), Qt::EditRole).toString() : node->caption();
}

// A null parent means the top level, whose nodes are asked from the model, since no node holds
// them. childCount follows the same rule.
const TreeNode *childAt(const CollectionModel &model, const TreeNode *parent, int row)
{
    return parent ? parent->child(row) : model.section(row);
}

int childCount(const CollectionModel &model, const TreeNode *parent)
{
    return parent ? parent->childCount() : model.sectionCount();
}

// The steps below a parent (caption, then place among the siblings of that caption), made once
// for each parent that is asked about: a big tree is not searched anew for every step.
class Steps {
public:
    explicit Steps(const CollectionModel &model) : m_model(model) {}

    // Among siblings "A", "B", "A" the last one becomes ["A", 1], because only equal captions are
    // counted.
    QJsonArray stepTo(const TreeNode *node)
    {
        const QString caption = captionOf(m_model, node);
        return {caption, int(nodesBelow(node->parent()).value(caption).indexOf(node))};
    }

    // An unknown caption gives an empty list, and a number outside the list gives null, so a node
    // that is gone needs no check of its own.
    const TreeNode *follow(const TreeNode *parent, const QString &caption, int same)
    {
        return nodesBelow(parent).value(caption).value(same);
    }

private:
    // Children are appended in row order, which gives the numbers their meaning. The lists are not
    // refreshed, so the tree must not change while a Steps object is in use. The returned
    // reference is good only until another parent is inserted.
    const QHash<QString, QList<const TreeNode *>> &nodesBelow(const TreeNode *parent)
    {
        auto it = m_below.find(parent);
        if (it == m_below.end()) {
            it = m_below.insert(parent, {});
            for (int row = 0; row < childCount(m_model, parent); ++row) {
                const TreeNode *child = childAt(m_model, parent, row);
                (*it)[captionOf(m_model, child)].append(child);
            }
        }
        return *it;
    }

    const CollectionModel &m_model;
    QHash<const TreeNode *, QHash<QString, QList<const TreeNode *>>> m_below;
};

// The parents are gathered from the node upwards and then read backwards, giving for example
// ["Work", 0, "Plans", 1] for a node "Plans" under "Work".
QJsonArray pathOf(Steps &steps, const TreeNode *node)
{
    std::vector<const TreeNode *> line;
    for (const TreeNode *n = node; n; n = n->parent())
        line.push_back(n);
    QJsonArray path;
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        for (const QJsonValue &part : steps.stepTo(*it))
            path.append(part);
    }
    return path;
}

const TreeNode *nodeAt(Steps &steps, const QJsonArray &path)
{
    if (path.isEmpty() || path.size() % 2)
        return nullptr;
    const TreeNode *node = nullptr;
    // A step that finds nothing must end the walk: a null node passed on to follow would mean the
    // top level, and the rest of the path would be searched among the sections. A number that is
    // not one reads as -1 and finds nothing.
    for (qsizetype i = 0; i < path.size() && (node || i == 0); i += 2)
        node = steps.follow(node, path.at(i).toString(), path.at(i + 1).toInt(-1));
    return node;
}

QJsonArray readEntries(const QString &path)
{
    QByteArray bytes;
    // A true result is the failure; a file that cannot be read then counts as an empty list.
    if (readFileWhole(path, &bytes, kFileLimit))
        return {};
    // Anything else than what this class writes reads as nothing remembered.
    return QJsonDocument::fromJson(bytes).object().value(QLatin1StringView("collections")).toArray();
}

} // namespace

void TreeViewMemory::remember(const QString &collectionFolder, const CollectionTree &tree,
                              const CollectionModel &model) const
{
    if (collectionFolder.isEmpty())
        return;
    const QString key = keyOf(collectionFolder);

    // The open branches in tree order, each under its open parent.
    Steps steps(model);
    QJsonArray open;
    // A stack instead of recursion. Rows are pushed from last to first so that they are popped
    // from first to last, and when kBranches stops the walk it is the upper part of the tree that
    // is kept.
    std::vector<const TreeNode *> pending;
    for (int row = model.sectionCount() - 1; row >= 0; --row)
        pending.push_back(model.section(row));
    while (!pending.empty() && open.size() < kBranches) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        // A closed node is not entered, so branches left open beneath it are not remembered.
        if (node->childCount() == 0 || !tree.isExpanded(model.indexFromNode(node)))
            continue;
        open.append(pathOf(steps, node));
        for (int row = node->childCount() - 1; row >= 0; --row)
            pending.push_back(node->child(row));
    }
    const TreeNode *current = model.nodeFromIndex(tree.currentIndex());

    // With no open branch and no current node no new entry is made, and the loop below still drops
    // the old one of this folder.
    QJsonArray kept;
    if (!open.isEmpty() || current) {
        QJsonObject entry;
        entry.insert(kFolderKey, key);
        if (current)
            entry.insert(kCurrentKey, pathOf(steps, current));
        entry.insert(kOpenKey, open);
        kept.append(entry);
    }
    const QJsonArray before = readEntries(m_path);
    for (const QJsonValue &value : before) {
        // The new entry already stands in front, so with 50 entries of other folders before, 49
        // are copied and the oldest falls out.
        if (kept.size() >= kCollections)
            break;
        const QJsonObject entry = value.toObject();
        if (!entry.isEmpty() && entry.value(kFolderKey).toString() != key)
            kept.append(entry);
    }
    // Remembering the same state of the latest collection again gives an equal list, and the file
    // is not touched.
    if (kept == before)
        return;
    QJsonObject file;
    file.insert(QLatin1StringView("collections"), kept);
    writeFileWhole(m_path, QJsonDocument(file).toJson(QJsonDocument::Compact));
}

void TreeViewMemory::restore(const QString &collectionFolder, CollectionTree &tree, const CollectionModel &model) const
{
    if (collectionFolder.isEmpty() || model.sectionCount() == 0)
        return;
    const QString key = keyOf(collectionFolder);
    Steps steps(model);
    for (const QJsonValue &value : readEntries(m_path)) {
        const QJsonObject entry = value.toObject();
        if (entry.value(kFolderKey).toString() != key)
            continue;
        const QJsonArray open = entry.value(kOpenKey).toArray();
        for (const QJsonValue &path : open) {
            if (const TreeNode *node = nodeAt(steps, path.toArray()))
                tree.expand(model.indexFromNode(node));
        }
        // An entry without a current node yields an empty path here, which finds nothing and
        // leaves the selection alone.
        if (const TreeNode *current = nodeAt(steps, entry.value(kCurrentKey).toArray()))
            tree.selectNode(current);
        // Only the first entry of the folder counts.
        return;
    }
}
