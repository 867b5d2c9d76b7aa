/*
 * Holds the tree of a collection as an item model and turns it into the tree file and back. Nodes
 * hang under a hidden root, and an index carries the pointer to its node, so structural changes go
 * between the begin and end calls of the base class. The may... methods answer whether an edit is
 * allowed, and the edits from the user's side ask them first. A cut only marks a node, through
 * m_cutNode and its caption, until a paste moves it. Edits that alter what would be saved end in
 * treeChanged().
 */
#include "model/collection_model.h"

#include <QColor>

#include "formats/field.h"
#include "formats/tree_file.h"
#include "formats/tree_file_scanner.h"
#include "model/node_drag_data.h"
#include "model/node_slabs.h"
#include "model/read_problem_text.h"
#include "platform/file_error.h"
#include "texts/texts.h"

#include <QFile>
#include <algorithm>
#include <vector>
#include "platform/safe_file.h"
#include <cerrno>

namespace {

// Captions that the tree file would cut or split.
bool fitsTreeFile(const QString &caption)
{
    for (const QChar c : caption) {
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

} // namespace

QString CollectionModel::LoadResult::errorText() const
{
    return readProblemText(problem);
}

// The marker ends in the field separator, so field 2 of a marked caption is the plain one:
// "Вырезанно|Plan" gives "Plan". That works because rename() refuses captions with a "|".
const QString &CollectionModel::cutMarker()
{
    static const QString marker = QStringLiteral("Вырезанно|");
    return marker;
}


// The root exists from the start and is never given an index, so the methods need no case for a
// missing tree.
CollectionModel::CollectionModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(TreeNode::make(nullptr, {}, 0))
{
}

CollectionModel::~CollectionModel() = default;

void CollectionModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

// --- item model --------------------------------------------------------------------------------

QModelIndex CollectionModel::index(int row, int column, const QModelIndex &parent) const
{
    // An invalid parent stands for the hidden root, whose children are the sections.
    const TreeNode *p = parent.isValid() ? nodeFromIndex(parent) : m_root.get();
    if (!p || column != 0 || row < 0 || row >= p->childCount())
        return QModelIndex();
    return createIndex(row, 0, p->child(row));
}

QModelIndex CollectionModel::parent(const QModelIndex &child) const
{
    const TreeNode *node = nodeFromIndex(child);
    return node ? parentIndex(node) : QModelIndex();
}

QModelIndex CollectionModel::parentIndex(const TreeNode *node) const
{
    // For a section parent() has to be null, though its m_parent is the root; an index of the root
    // would show views a level that rowCount() does not have.
    TreeNode *p = node->parent();
    return p ? createIndex(p->row(), 0, p) : QModelIndex();
}

int CollectionModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_root->childCount();
    // Children hang under column 0 only, as the item model convention has it.
    if (parent.column() != 0)
        return 0;
    return nodeFromIndex(parent)->childCount();
}

int CollectionModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool CollectionModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

bool CollectionModel::hasConflict(const TreeNode *node) const
{
    return node->hasData() && !m_conflictFiles.isEmpty() && m_conflictFiles.contains(node->data()->fileName());
}

void CollectionModel::setConflictFiles(const QSet<QString> &fileNames)
{
    if (fileNames == m_conflictFiles)
        return;
    QSet<QString> changed = fileNames;
    // The files whose state differs: with a and b before and b and c now, the union a, b, c less
    // the shared b leaves a and c.
    changed.unite(m_conflictFiles).subtract(fileNames & m_conflictFiles);
    // Set before the signals, because views call data() in answer to them.
    m_conflictFiles = fileNames;
    const QList<int> roles{ConflictRole, Qt::ForegroundRole, Qt::ToolTipRole};
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0, rows = rowCount(parent); row < rows; ++row) {
            const QModelIndex at = index(row, 0, parent);
            const TreeNode *node = nodeFromIndex(at);
            if (node->hasData() && changed.contains(node->data()->fileName()))
                emit dataChanged(at, at, roles);
            walk(at);
        }
    };
    walk(QModelIndex());
}

QVariant CollectionModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *node = nodeFromIndex(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // The mark in the interface's language; the caption holds it in its own spelling.
        return node == m_cutNode ? tx(Txt::tree_cut_mark) + getField(node->caption(), QLatin1Char('|'), 2)
                                 : node->caption();
    case Qt::EditRole:
        // The editor gets the caption without the marker; rename() puts it back for a node that is
        // still cut.
        return node == m_cutNode ? getField(node->caption(), QLatin1Char('|'), 2) : node->caption();
    case Qt::DecorationRole:
        // An icon number outside the list shows no icon instead of reading past its end.
        if (node->icon() >= 0 && node->icon() < m_icons.size())
            return m_icons[node->icon()];
        return QVariant();
    case IconIndexRole:
        return node->icon();
    case DataRefRole:
        return node->hasData() ? QVariant(node->data()->data_ref) : QVariant();
    case ConflictRole:
        return hasConflict(node);
    case Qt::ForegroundRole:
        return hasConflict(node) ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::ToolTipRole:
        return hasConflict(node) ? QVariant(tx(Txt::conflict_node_tip)) : QVariant();
    default:
        return QVariant();
    }
}

bool CollectionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    TreeNode *node = nodeFromIndex(index);
    // The model does not change the caption here itself: the editor set from outside decides, and
    // without one the edit is refused.
    return m_captionEditor && m_captionEditor(node, value.toString());
}

Qt::ItemFlags CollectionModel::flags(const QModelIndex &index) const
{
    // Between the sections, and below the last of them, a section may be dropped.
    if (!index.isValid())
        return m_readOnly ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_readOnly)
        return flags;
    // A node with data takes no children.
    const bool takesChildren = !nodeFromIndex(index)->hasData();
    return flags | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | (takesChildren ? Qt::ItemIsDropEnabled : Qt::NoItemFlags);
}

QStringList CollectionModel::mimeTypes() const { return {NodeDragData::mimeType()}; }

QMimeData *CollectionModel::mimeData(const QModelIndexList &indexes) const
{
    // A drag carries exactly one node, so a larger selection gives no data.
    if (indexes.size() != 1 || !indexes.first().isValid() || m_readOnly)
        return nullptr;
    return new NodeDragData(indexes.first());
}

bool CollectionModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent) const
{
    Q_UNUSED(column);
    const QModelIndex dragged = NodeDragData::nodeIndex(data, *this);
    return action == Qt::MoveAction && dragged.isValid()
        && mayMoveTo(nodeFromIndex(dragged), nodeFromIndex(parent), row);
}

bool CollectionModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    // Asked again at the drop, as dropMimeData() can be called without a canDropMimeData() before
    // it.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    TreeNode *node = nodeFromIndex(NodeDragData::nodeIndex(data, *this));
    TreeNode *newParent = nodeFromIndex(parent);
    return m_moveEditor && m_moveEditor(node, newParent, row);
}

void CollectionModel::setNodeIcons(const QList<QIcon> &icons)
{
    m_icons = icons;
    if (!isEmpty())
        emit dataChanged(index(0, 0), index(sectionCount() - 1, 0), {Qt::DecorationRole});
}

TreeNode *CollectionModel::nodeFromIndex(const QModelIndex &index) const
{
    // The pointer in another model's index is no TreeNode. Callers read the null as no node, or,
    // for a parent, as the top level.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TreeNode *>(index.internalPointer());
}

QModelIndex CollectionModel::indexFromNode(const TreeNode *node) const
{
    // The root gives the invalid index, which is what the begin calls want for the top level, so
    // callers may pass it like any other parent.
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(node->row(), 0, const_cast<TreeNode *>(node));
}

// --- files -------------------------------------------------------------------------------------

CollectionModel::LoadResult CollectionModel::load(const QByteArray &treeFile)
{
    // The bytes are in memory already, so no file error can arise.
    return loadFrom([&treeFile](TreeFileScanner &scanner) {
        scanner.feed(treeFile);
        return FileError::None;
    });
}

CollectionModel::LoadResult CollectionModel::loadFile(const QString &path, const std::function<void(QByteArrayView)> &seen)
{
    LoadResult result;
    // Returned before anything is reset: with a missing file the present tree stays.
    if (!QFile::exists(path)) {
        result.missing = true;
        return result;
    }
    // Read a piece at a time: the bytes are never all held beside the nodes made of them. One who
    // sees the bytes sees all of them, also past a line the scanner stops at.
    return loadFrom([&path, &seen](TreeFileScanner &scanner) {
        bool scanning = true;
        return readFileInPieces(path, kReadWholeLimit, [&](QByteArrayView piece) {
            // Once feed() has returned false the scanner gets nothing more. Without seen that also
            // ends the reading; with it the rest of the file is still read and passed on.
            if (scanning)
                scanning = scanner.feed(piece);
            if (!seen)
                return scanning;
            seen(piece);
            return true;
        });
    });
}

CollectionModel::LoadResult CollectionModel::loadFrom(const std::function<FileError::Code(TreeFileScanner &)> &read)
{
    // The nodes are made as the lines are read, under a root of their own, which replaces the
    // tree only once the file was read.
    auto root = std::unique_ptr<TreeNode>(TreeNode::make(nullptr, {}, 0));
    // latest[d] is the most recent node read at depth d: a line at depth d + 1 goes below it.
    std::vector<TreeNode *> latest;
    // gathered[d] are the nodes of depth d read for latest[d - 1] (the root for 0). They go into
    // it in one block of the right size once it can have no more, when another node takes its
    // depth or at the end: growing the list of every parent child by child took a sixth of the time.
    std::vector<std::vector<TreeNode *>> gathered;
    NodeSlabs slabs;
    const auto settle = [&root, &latest, &gathered](size_t depth) {
        // The parent is looked up in latest, so a depth has to be settled before the node above it
        // is replaced there.
        TreeNode *parent = depth == 0 ? root.get() : latest[depth - 1];
        parent->m_children.assign(gathered[depth].data(), int(gathered[depth].size()));
        gathered[depth].clear();
    };
    qsizetype count = 0;
    TreeFileScanner scanner(
        [&](const TreeFile::LineBytes &line) {
            // The scanner must not pass a line that skips a level. latest still holds deeper nodes
            // of earlier branches, and such a line would hang below one of those.
            const size_t depth = size_t(line.depth);
            TreeNode *parent = depth == 0 ? root.get() : latest[depth - 1];
            std::optional<std::string_view> dataRef;
            if (!line.dataRef.empty())
                dataRef = line.dataRef;
            TreeNode *node = nullptr;
            if (line.utf8) {
                node = TreeNode::make(parent, line.caption, line.icon, dataRef, &slabs);
            } else {
                // Kept as shown: each sequence that is not UTF-8 as U+FFFD.
                const QByteArray caption = TreeFile::decodeField(line.caption).toUtf8();
                const QByteArray ref = TreeFile::decodeField(line.dataRef).toUtf8();
                // dataRef now points into ref, so the node has to be made inside this block, while
                // ref lives.
                if (dataRef)
                    dataRef = std::string_view(ref.constData(), size_t(ref.size()));
                node = TreeNode::make(parent, {caption.constData(), size_t(caption.size())}, line.icon, dataRef, &slabs);
            }
            // With A at depth 0, B at 1, C at 2 and D at 1, the first three each open a new depth.
            // D then takes B's place: C is settled into B first, and gathered[1] becomes B, D.
            // These two go into A when another node of depth 0 comes or the file ends.
            if (depth == latest.size()) {
                latest.push_back(node);
                gathered.emplace_back();
            } else {
                if (depth + 1 < gathered.size())
                    settle(depth + 1);
                latest[depth] = node;
            }
            // The number of siblings gathered before it: the third child gets row 2.
            node->m_row = int(gathered[depth].size());
            gathered[depth].push_back(node);
            ++count;
        },
        kDepthLimit);
    const FileError::Code fileError = read(scanner);
    const TreeFile::Content content = scanner.finish();
    // What is still gathered goes to its parents, from the root down. This comes before the error
    // check, so the nodes of a failed read hang under the new root too when it is dropped.
    for (size_t depth = 0; depth < gathered.size(); ++depth)
        settle(depth);
    LoadResult result;
    // The assignment is meant: a read error leaves the present tree, its cut and its count
    // untouched.
    if ((result.fileError = fileError))
        return result;

    beginResetModel();
    // m_cutNode points into the tree that is about to go.
    endCut();
    m_root.swap(root);
    m_nodeCount = count;
    endResetModel();
    // The old nodes go once no view holds an index of them.
    root.reset();

    // A problem in the lines does not stop the replacement: the tree holds what was read up to it,
    // and the caller learns the line and the kind.
    result.errorLine = content.errorLine;
    result.problem = content.problem;
    return result;
}

void CollectionModel::clear()
{
    beginResetModel();
    resetRoot();
    endResetModel();
}

void CollectionModel::resetRoot()
{
    // Before the nodes are freed, since m_cutNode may be one of them.
    endCut();
    m_root.reset(TreeNode::make(nullptr, {}, 0));
    m_nodeCount = 0;
}

QByteArray CollectionModel::treeFileBytes() const
{
    QByteArray out;
    // A guess at the bytes of a line; it only spares the array some growing.
    out.reserve(m_nodeCount * 48);
    // Depth-first without recursion: a tree read from a file may be very deep.
    std::vector<const TreeNode *> pending;
    // Pushed from last to first, so that the stack gives them back in file order. The children
    // below are pushed the same way, which puts a node's whole subtree before its next sibling.
    for (int i = sectionCount() - 1; i >= 0; --i)
        pending.push_back(section(i));
    while (!pending.empty()) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        // The marker is a matter of this session: a tree saved during a cut holds the plain
        // caption.
        if (node == m_cutNode) {
            const QByteArray caption = getField(node->caption(), QLatin1Char('|'), 2).toUtf8();
            TreeFile::appendLine(out, node->isSection(), node->level(), {caption.constData(), size_t(caption.size())},
                                 node->icon(), node->dataRefUtf8());
        } else {
            TreeFile::appendLine(out, node->isSection(), node->level(), node->captionUtf8(), node->icon(),
                                 node->dataRefUtf8());
        }
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
    return out;
}

CollectionModel::SaveResult CollectionModel::saveFile(const QString &path, QByteArray *written) const
{
    SaveResult result;
    // An empty tree is not written: the file stays as it is, and the result has neither an error
    // nor written set.
    if (isEmpty())
        return result;
    const QByteArray bytes = treeFileBytes();
    result.fileError = writeFileWhole(path, bytes);
    if (result.fileError)
        return result;
    // The caller's bytes are filled only after the write succeeded, so they match what the file
    // got.
    result.written = true;
    if (written)
        *written = bytes;
    return result;
}

// --- edits -------------------------------------------------------------------------------------

void CollectionModel::markTreeChanged()
{
    emit treeChanged();
}

void CollectionModel::endCut()
{
    // Does not take the marker off the caption. Callers that keep the node do that themselves; the
    // others drop the node with its tree.
    if (!m_cutNode)
        return;
    m_cutNode = nullptr;
    emit cutChanged(false);
}

void CollectionModel::notifyNodeChanged(TreeNode *node, const QList<int> &roles)
{
    const QModelIndex i = indexFromNode(node);
    emit dataChanged(i, i, roles);
}

TreeNode *CollectionModel::addSection()
{
    if (m_readOnly)
        return nullptr;
    const int row = m_root->childCount();
    // A section goes after the last one, and the row has to be announced before the root gets the
    // child.
    beginInsertRows(QModelIndex(), row, row);
    TreeNode *node = m_root->appendChild({}, IconSection);
    node->setCaption(tx(Txt::caption_section));
    ++m_nodeCount;
    endInsertRows();
    markTreeChanged();
    return node;
}

namespace {

// How many levels lie below the node, without recursion.
int subtreeHeight(const TreeNode *node)
{
    // Levels are compared with the node's own, so a leaf gives 0, and a node on level 2 whose
    // deepest descendant is on level 5 gives 3.
    int deepest = node->level();
    std::vector<const TreeNode *> pending{node};
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, n->level());
        for (int i = 0; i < n->childCount(); ++i)
            pending.push_back(n->child(i));
    }
    return deepest - node->level();
}

} // namespace

bool CollectionModel::mayAddSubsection(const TreeNode *parent) const
{
    // Strictly below the limit, because the new child is one level deeper than its parent.
    return parent && !parent->hasData() && parent->level() < kDepthLimit && !m_readOnly;
}

bool CollectionModel::mayMoveUp(const TreeNode *node) const
{
    return node && node->row() > 0 && !m_readOnly;
}

bool CollectionModel::mayMoveDown(const TreeNode *node) const
{
    // For a section m_parent is the hidden root, so sections are counted among themselves like any
    // siblings.
    return node && node->row() + 1 < node->m_parent->childCount() && !m_readOnly;
}

bool CollectionModel::mayMoveTo(const TreeNode *node, const TreeNode *newParent, int row) const
{
    // A section moves only within the top level and any other node only below a parent, so exactly
    // one of the two pairings is let through.
    if (!node || m_readOnly || node->isSection() != !newParent)
        return false;
    const TreeNode *into = newParent ? newParent : m_root.get();
    // -1 means after the last child, and a row equal to the child count means the same.
    if (row < -1 || row > into->childCount())
        return false;
    // The deepest node must still fit: below a parent on level 2, a node with one level under it
    // reaches level 2 + 1 + 1 = 4.
    if (newParent && (newParent->isInSubtreeOf(node) || newParent->hasData()
                      || newParent->level() + 1 + subtreeHeight(node) > kDepthLimit))
        return false;
    if (node->m_parent != into)
        return true;
    const int last = into->childCount() - 1;
    // Rows are counted with the node still in its place, so its own row and the one after it mean
    // no move. For the node in row 1, rows 1 and 2 are refused while 0 and 3 move it.
    return row < 0 ? node->row() != last : row != node->row() && row != node->row() + 1;
}

int CollectionModel::rowAfterMove(const TreeNode *node, const TreeNode *newParent, int row) const
{
    const TreeNode *into = newParent ? newParent : m_root.get();
    const int at = row < 0 ? into->childCount() : row;
    // Within one parent the node's old place closes up: from row 1 to before row 3 it ends in row
    // 2.
    return node->m_parent == into && at > node->row() ? at - 1 : at;
}

bool CollectionModel::mayRename(const TreeNode *node, const QString &caption) const
{
    return node && fitsTreeFile(caption) && !m_readOnly;
}

bool CollectionModel::maySetNodeData(const TreeNode *node, DataKind kind) const
{
    // Data goes only on a leaf that is no section and has none yet, which keeps nodes with data
    // free of children.
    return node && !node->isSection() && node->childCount() == 0 && !node->hasData() && kind != DataKind::None
        && !m_readOnly;
}

TreeNode *CollectionModel::addSubsection(TreeNode *parent)
{
    if (!mayAddSubsection(parent))
        return nullptr;
    const int row = parent->childCount();
    beginInsertRows(indexFromNode(parent), row, row);
    TreeNode *node = parent->appendChild({}, IconSubsection);
    node->setCaption(tx(Txt::caption_subsection));
    ++m_nodeCount;
    endInsertRows();
    markTreeChanged();
    return node;
}

// Moves node to destinationRow of newParent, counted before the move as beginMoveRows does.
void CollectionModel::moveNode(TreeNode *node, TreeNode *newParent, int destinationRow)
{
    TreeNode *oldParent = node->m_parent;
    const int row = node->row();
    // beginMoveRows refuses a destination that is the node's own row or the next one in the same
    // parent, and one inside the node itself. Callers have to rule these out first.
    const bool allowed =
        beginMoveRows(indexFromNode(oldParent), row, row, indexFromNode(newParent), destinationRow);
    Q_ASSERT(allowed);
    Q_UNUSED(allowed);
    std::unique_ptr<TreeNode> owned = oldParent->takeChild(row);
    // takeChild() has moved the later siblings up by one: from row 1 to destination 3 the node is
    // inserted at 2.
    const int insertAt = (oldParent == newParent && destinationRow > row) ? destinationRow - 1 : destinationRow;
    newParent->insertChild(insertAt, std::move(owned));
    endMoveRows();
}

bool CollectionModel::moveUp(TreeNode *node)
{
    if (!mayMoveUp(node))
        return false;
    moveNode(node, node->m_parent, node->row() - 1);
    markTreeChanged();
    return true;
}

bool CollectionModel::moveDown(TreeNode *node)
{
    if (!mayMoveDown(node))
        return false;
    // Before the sibling after the next one, or last when there is none.
    moveNode(node, node->m_parent, node->row() + 2);
    markTreeChanged();
    return true;
}

bool CollectionModel::cut(TreeNode *node)
{
    // One cut at a time: a second is refused until a paste, a deletion or a new tree has ended the
    // first.
    if (!node || node->isSection() || m_cutNode || m_readOnly)
        return false;
    node->setCaption(cutMarker() + node->caption());
    m_cutNode = node;
    // No treeChanged() here, because the file would be written without the marker and so stays the
    // same.
    notifyNodeChanged(node, {Qt::DisplayRole, Qt::EditRole});
    emit cutChanged(true);
    return true;
}


CollectionModel::PasteResult CollectionModel::pasteOutcome(const TreeNode *target) const
{
    const TreeNode *node = m_cutNode;
    if (!node || !target || m_readOnly)
        return PasteResult::NothingToPaste;
    // Checked before the subtree test: pasting a node onto itself takes back the cut and is no
    // error.
    if (target == node)
        return PasteResult::Cancelled;
    if (target->isInSubtreeOf(node))
        return PasteResult::IntoOwnSubtree;
    if (target->level() + 1 + subtreeHeight(node) > kDepthLimit)
        return PasteResult::TooDeep;
    return PasteResult::Moved;
}

CollectionModel::PasteResult CollectionModel::paste(TreeNode *target)
{
    TreeNode *node = m_cutNode;
    const PasteResult outcome = pasteOutcome(target);
    // The other outcomes leave the cut standing, so that another target can still be tried.
    if (outcome != PasteResult::Cancelled && outcome != PasteResult::Moved)
        return outcome;

    const bool moving = target != node;
    if (moving) {
        // A node that is already the last child of the target has nowhere to go, and beginMoveRows
        // would refuse the move. The paste still counts as Moved.
        const bool alreadyLast = node->m_parent == target && node->row() == target->childCount() - 1;
        if (!alreadyLast)
            moveNode(node, target, target->childCount());
    }
    node->setCaption(getField(node->caption(), QLatin1Char('|'), 2));
    // After the caption is plain again but before the signal: for the cut node data() shows field
    // 2, and a plain caption has none.
    endCut();
    notifyNodeChanged(node, {Qt::DisplayRole, Qt::EditRole});
    if (!moving)
        return PasteResult::Cancelled;
    markTreeChanged();
    return PasteResult::Moved;
}

bool CollectionModel::removeNode(TreeNode *node)
{
    if (!node || m_readOnly)
        return false;
    // The node is freed only after the rows are reported as removed.
    detachNode(node).reset();
    return true;
}

// Takes the node with its subtree out of the tree and hands it to the caller, who may put it back
// with insertNode(). Neither null nor the read-only state is checked here, as removeNode() does
// for its own callers.
std::unique_ptr<TreeNode> CollectionModel::detachNode(TreeNode *node)
{
    QList<const TreeNode *> doomed;
    std::vector<const TreeNode *> pending{node};
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        doomed.append(n);
        for (int i = n->childCount() - 1; i >= 0; --i)
            pending.push_back(n->child(i));
    }
    // Sent while the nodes are still in the tree, so that receivers can ask for their place, data
    // and parents.
    emit nodesAboutToBeDeleted(doomed);
    if (TreeNode *cut = m_cutNode; cut && cut->isInSubtreeOf(node)) {
        // The node may come back by undo, and then as it was before the cut.
        cut->setCaption(getField(cut->caption(), QLatin1Char('|'), 2));
        endCut();
    }

    TreeNode *parent = node->m_parent;
    const int row = node->row();
    beginRemoveRows(indexFromNode(parent), row, row);
    std::unique_ptr<TreeNode> taken = parent->takeChild(row);
    // doomed holds the node and everything below it, so the count falls by the whole subtree.
    m_nodeCount -= doomed.size();
    endRemoveRows();
    markTreeChanged();
    return taken;
}

void CollectionModel::insertNode(TreeNode *parent, int row, std::unique_ptr<TreeNode> node)
{
    TreeNode *into = parent ? parent : m_root.get();
    // The subtree is counted before ownership passes to the new parent. The count has to match
    // what detachNode() took off.
    qsizetype count = 0;
    std::vector<const TreeNode *> pending{node.get()};
    while (!pending.empty()) {
        const TreeNode *n = pending.back();
        pending.pop_back();
        ++count;
        for (int i = 0; i < n->childCount(); ++i)
            pending.push_back(n->child(i));
    }
    // A null parent gives the invalid index, which is the top level. The row has to lie between 0
    // and the parent's child count.
    beginInsertRows(indexFromNode(parent), row, row);
    into->insertChild(row, std::move(node));
    m_nodeCount += count;
    endInsertRows();
    markTreeChanged();
}

// Here row is the place the node has after the move, as rowAfterMove() gives it. Whether the move
// is allowed is not asked, so the caller has to know that it is.
void CollectionModel::moveTo(TreeNode *node, TreeNode *newParent, int row)
{
    TreeNode *into = newParent ? newParent : m_root.get();
    if (node->m_parent == into && node->row() == row)
        return;
    // beginMoveRows counts the destination before the move.
    const int destination = (node->m_parent == into && row > node->row()) ? row + 1 : row;
    moveNode(node, into, destination);
    markTreeChanged();
}

void CollectionModel::restoreNodeData(TreeNode *node, const std::optional<NodeDataRef> &data, int icon)
{
    // An empty data takes the node's data away. The icon is set before the signal, so views read
    // both at once.
    node->setData(data);
    node->m_icon = icon;
    notifyNodeChanged(node, {Qt::DecorationRole, IconIndexRole, DataRefRole});
    markTreeChanged();
}

bool CollectionModel::rename(TreeNode *node, const QString &caption)
{
    if (!mayRename(node, caption))
        return false;
    // A cut node keeps its marker through a rename, which paste() and treeFileBytes() rely on to
    // find the plain caption.
    const QString full = node == m_cutNode ? cutMarker() + caption : caption;
    // The same caption counts as done, but without a signal, so the tree is not marked as changed.
    if (full == node->caption())
        return true;
    node->setCaption(full);
    notifyNodeChanged(node, {Qt::DisplayRole, Qt::EditRole});
    markTreeChanged();
    return true;
}

bool CollectionModel::setNodeData(TreeNode *node, DataKind kind)
{
    if (!maySetNodeData(node, kind))
        return false;
    const QString code = dataKindCode(kind);
    // The name after "@" stays empty until setDataFileName() gives it one; a reference without a
    // name has no data file yet.
    node->setData(NodeDataRef{code + QLatin1Char('@')});
    node->m_icon = dataKindIcon(kind);
    notifyNodeChanged(node, {Qt::DecorationRole, IconIndexRole, DataRefRole});
    markTreeChanged();
    return true;
}

bool CollectionModel::setDataFileName(TreeNode *node, const QString &fileName)
{
    if (!node || !node->hasData() || m_readOnly)
        return false;
    // The kind stays and only the name is replaced: "K@" with "Kab12" becomes "K@Kab12". The name
    // is not checked here; CollectionFolder::dataFilePath() does that when it makes the path.
    node->setData(NodeDataRef{node->data()->kindCode() + QLatin1Char('@') + fileName});
    notifyNodeChanged(node, {DataRefRole});
    markTreeChanged();
    return true;
}
