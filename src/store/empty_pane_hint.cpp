#include "store/empty_pane_hint.h"

#include "model/tree_node.h"
#include "platform/qt/anchors.h"
#include "store/collection_tree.h"
#include "store/workspace.h"
#include "texts/texts.h"

namespace {
constexpr int kMargin = 12;
} // namespace

EmptyPaneHint::EmptyPaneHint(Workspace &workspace, QWidget *dataArea) : QLabel(dataArea), m_workspace(workspace)
{
    setObjectName(QStringLiteral("empty_pane_hint"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setForegroundRole(QPalette::PlaceholderText);
    // The whole pane, so that a narrow one wraps the line as far down as it needs; the pane keeps
    // its own presses, which start the drag of its boundary.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(kMargin, kMargin, qMax(1, dataArea->width() - 3 * kMargin), qMax(1, dataArea->height() - 3 * kMargin));
    setAnchors(this, AnchorAll);
    hide();
    connect(&workspace, &Workspace::dataKindShown, this, &EmptyPaneHint::refresh);
    connect(&workspace, &Workspace::kindChoiceOffered, this, &EmptyPaneHint::refresh);
    // A paste under the current node, or an undo that takes its children away, changes what it
    // may carry.
    const CollectionModel &model = workspace.model();
    connect(&model, &QAbstractItemModel::rowsInserted, this, &EmptyPaneHint::refresh);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &EmptyPaneHint::refresh);
    connect(&model, &QAbstractItemModel::modelReset, this, &EmptyPaneHint::refresh);
}

void EmptyPaneHint::refresh()
{
    const TreeNode *node = m_workspace.currentNode();
    if (!node || node->hasData() || m_workspace.document().treeReadOnly()) {
        hide();
        return;
    }
    if (node->isSection())
        setText(tx(Txt::empty_pane_section).arg(tx(Txt::tree_new_subsection)));
    else if (node->childCount() > 0)
        setText(tx(Txt::empty_pane_parent).arg(tx(Txt::tree_new_subsection)));
    else
        setText(tx(Txt::empty_pane_no_data).arg(tx(Txt::hint_data_kind), tx(Txt::hint_set_data)));
    show();
    raise();
}
