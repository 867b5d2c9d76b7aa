/*
 * Turns edits of the tree into commands and hands them to the document, whose undo stack runs
 * them. An edit is first checked against the model, and a refused one returns before a command is
 * built, so the stack stays as it was. The constructor also hangs rename and moveTo into the model
 * as its caption and move editors, so edits that arrive there take the same way. Around a step,
 * leaveNode takes the tree off its current node, and highlightAfterStep stores a node that is
 * selected when the stack reports its new index.
 */
#include "store/tree_undo.h"

#include "model/collection_model.h"
#include "model/tree_node.h"
#include "store/add_node_command.h"
#include "store/collection_tree.h"
#include "store/delete_node_command.h"
#include "store/move_node_command.h"
#include "store/rename_node_command.h"
#include "store/set_data_kind_command.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QAction>
#include <QUndoStack>
#include <utility>

TreeUndo::TreeUndo(Workspace &workspace, const DocumentReports &reports, QObject *parent)
    : QObject(parent),
      m_workspace(workspace),
      m_reports(reports),
      m_undoAction(stack().createUndoAction(this, tx(Txt::menu_undo))),
      m_redoAction(stack().createRedoAction(this, tx(Txt::menu_redo)))
{
    // Both callbacks capture this, so the destructor has to replace them with empty ones before
    // the object goes.
    workspace.model().setCaptionEditor([this](TreeNode *node, const QString &caption) { return rename(node, caption); });
    workspace.model().setMoveEditor([this](TreeNode *node, TreeNode *newParent, int row) { return moveTo(node, newParent, row); });
    // The stored node is taken out before it is used, so a later index change without a new
    // request selects nothing and no old pointer is kept. Without a tree the request is simply
    // dropped.
    connect(&stack(), &QUndoStack::indexChanged, this, [this] {
        if (TreeNode *node = std::exchange(m_toHighlight, nullptr); node && m_workspace.tree())
            m_workspace.tree()->selectNode(node);
    });
    // The keys work while the tree has the focus, as its other keys do; the menu shows them.
    for (const bool redo : {false, true}) {
        QAction *a = redo ? m_redoAction : m_undoAction;
        QList<QKeySequence> keys = QKeySequence::keyBindings(redo ? QKeySequence::Redo : QKeySequence::Undo);
        // The first key of the list is the one a menu shows. Ctrl+Z or Ctrl+Shift+Z is put in
        // front only where the platform's list lacks it; otherwise the platform's order stays.
        const QKeySequence named = redo ? QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) : QKeySequence(Qt::CTRL | Qt::Key_Z);
        if (!keys.contains(named))
            keys.prepend(named);
        a->setShortcuts(keys);
        // With this context the keys act only while a widget holding the action has the focus, so
        // a text editor keeps its own undo keys.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
}

TreeUndo::~TreeUndo()
{
    // The model outlives the workspace.
    m_workspace.model().setCaptionEditor({});
    m_workspace.model().setMoveEditor({});
}

const QUndoStack &TreeUndo::stack() const { return m_workspace.document().undoStack(); }

void TreeUndo::push(TreeEditCommand *command) { m_workspace.document().push(command); }

void TreeUndo::leaveNode(const TreeNode *removed)
{
    // A rename in progress is ended first, while its node is still the current one.
    m_workspace.commitTreeEditor();
    CollectionTree *tree = m_workspace.tree();
    if (!tree)
        return;
    // A save on the way out would give the node a data file that outlives it.
    if (const TreeNode *selected = tree->selectedNode(); removed && selected && selected->isInSubtreeOf(removed))
        m_workspace.document().setDataPending(false);
    // Clearing the index is what leaves the node, so the pending flag must already be down by now.
    tree->setCurrentIndex(QModelIndex());
}

void TreeUndo::highlightAfterStep(TreeNode *node) { m_toHighlight = node; }

void TreeUndo::undo() { m_workspace.document().undo(); }

void TreeUndo::redo() { m_workspace.document().redo(); }

TreeNode *TreeUndo::addSection()
{
    if (m_workspace.model().isReadOnly())
        return nullptr;
    // The null parent asks for a node at the top level; addSubsection uses the same command with a
    // real parent.
    auto *command = new AddNodeCommand(*this, nullptr);
    push(command);
    return command->node();
}

TreeNode *TreeUndo::addSubsection(TreeNode *parent)
{
    if (!m_workspace.model().mayAddSubsection(parent))
        return nullptr;
    auto *command = new AddNodeCommand(*this, parent);
    push(command);
    return command->node();
}

bool TreeUndo::moveUp(TreeNode *node)
{
    if (!m_workspace.model().mayMoveUp(node))
        return false;
    // Relies on mayMoveUp having refused a node in row 0, which would give row -1 here.
    push(new MoveNodeCommand(*this, node, TreePlace{node->parent(), node->row() - 1}));
    return true;
}

bool TreeUndo::moveDown(TreeNode *node)
{
    if (!m_workspace.model().mayMoveDown(node))
        return false;
    // TreePlace takes the row the node has after the move: from row 2 one step down is 3, not the
    // 4 of an insertion before the next sibling.
    push(new MoveNodeCommand(*this, node, TreePlace{node->parent(), node->row() + 1}));
    return true;
}

bool TreeUndo::moveTo(TreeNode *node, TreeNode *newParent, int row)
{
    const CollectionModel &model = m_workspace.model();
    if (!model.mayMoveTo(node, newParent, row))
        return false;
    // The row passed in is counted as mayMoveTo counts it, so it is converted to the row the node
    // ends up in.
    push(new MoveNodeCommand(*this, node, TreePlace{newParent, model.rowAfterMove(node, newParent, row)}));
    return true;
}

bool TreeUndo::rename(TreeNode *node, const QString &caption)
{
    const CollectionModel &model = m_workspace.model();
    if (!model.mayRename(node, caption))
        return false;
    // The edit role is compared because the displayed caption of a cut node carries a marker. An
    // unchanged caption is accepted with true but leaves no step to undo.
    if (caption != model.data(model.indexFromNode(node), Qt::EditRole).toString())
        push(new RenameNodeCommand(*this, model, node, caption));
    return true;
}

void TreeUndo::paste(TreeNode *target)
{
    const CollectionModel &model = m_workspace.model();
    TreeNode *cut = model.cutNode();
    // With three children under target, a cut node in row 2 is already where the paste would put
    // it. A command for it would be an undo step that changes nothing.
    const bool alreadyLast = cut && cut->parent() == target && cut->row() == target->childCount() - 1;
    if (model.pasteOutcome(target) == CollectionModel::PasteResult::Moved && !alreadyLast)
        push(MoveNodeCommand::paste(*this, cut, target));
    else
        m_workspace.document().pasteInPlace(target);
}

void TreeUndo::deleteNode(TreeNode *node)
{
    if (!node || m_workspace.model().isReadOnly())
        return;
    push(new DeleteNodeCommand(*this, m_workspace, m_reports, node));
}

bool TreeUndo::setNodeData(TreeNode *node, DataKind kind)
{
    if (!m_workspace.model().maySetNodeData(node, kind))
        return false;
    push(new SetDataKindCommand(*this, m_workspace, m_reports, node, kind));
    return true;
}
