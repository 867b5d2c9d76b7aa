#include "store/collection_tree.h"

#include "controls/picture_table.h"
#include "model/collection_model.h"
#include "texts/texts.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QMenu>
#include <QTimer>
#include <iterator>
#include <utility>

namespace {

// The tree file has no escape for "|": a caption with one is refused and the user told why.
// The view commits from inside its own focus and key handling, where a box, with its event loop,
// would let the view delete the editor it is still using: the refusal is said once the commit is
// over, by the tree's own commit or from the event loop.
class CaptionDelegate : public QStyledItemDelegate {
public:
    CaptionDelegate(std::function<void(const QString &)> tell, QObject *parent)
        : QStyledItemDelegate(parent), m_tell(std::move(tell))
    {
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && (line->text().contains(QLatin1Char('|')) || line->text().contains(QLatin1Char('\n')))) {
            if (!m_refused) {
                m_refused = true;
                QTimer::singleShot(0, this, [this] { sayRefusal(); });
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void sayRefusal() const
    {
        if (!m_refused)
            return;
        m_refused = false;
        m_tell(tx(Txt::caption_has_separator));
    }

    // The column takes the width of the widest of a thousand rows around those shown, measured
    // anew at every layout, and opening a big tree lays it out five times: a caption is measured
    // once for the view's font and icon size.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (option.font != m_measuredFont || option.decorationSize != m_measuredIcon || m_sizes.size() > 20000) {
            m_sizes.clear();
            m_measuredFont = option.font;
            m_measuredIcon = option.decorationSize;
        }
        const QString caption = index.data(Qt::DisplayRole).toString();
        const bool icon = index.data(Qt::DecorationRole).isValid();
        auto &size = m_sizes[icon ? QChar(u'1') + caption : QChar(u'0') + caption];
        if (size.isEmpty())
            size = QStyledItemDelegate::sizeHint(option, index);
        return size;
    }

private:
    std::function<void(const QString &)> m_tell;
    mutable bool m_refused = false;
    mutable QHash<QString, QSize> m_sizes; // by caption, after a mark for the icon
    mutable QFont m_measuredFont;
    mutable QSize m_measuredIcon;
};

} // namespace

CollectionTree::CollectionTree(CollectionModel &model, std::function<void(const QString &)> tell, QWidget *parent)
    : QTreeView(parent), m_model(model), m_menu(new QMenu(this))
{
    setHeaderHidden(true);
    // Every row has the same height: the view then lays out 100 000 nodes without asking each.
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A click on the highlighted row only selects: a rename that opened after a pause caught fast
    // users on the wrong node. F2 and the new nodes open it.
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CaptionDelegate(std::move(tell), this));
    // The column grows with long captions (the view scrolls sideways) and is never narrower than
    // the view, so that a click anywhere on a row lands on that row.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // A node is dragged, with its subtree, onto another or between two rows; the line or frame
    // shows where it would go, and a closed branch opens under a pause so that its rows can be
    // reached. Only this tree takes it (the model checks the drag's origin).
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAutoExpandDelay(700);

    const Txt items[] = {Txt::tree_new_section, Txt::tree_new_subsection, Txt::tree_move_up,
                         Txt::tree_move_down,   Txt::tree_cut,            Txt::tree_copy,
                         Txt::tree_paste,       Txt::tree_delete};
    // The keys work while the tree has the focus, and the menu shows them.
    const QKeySequence keys[] = {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                                 QKeySequence(Qt::CTRL | Qt::Key_Up), QKeySequence(Qt::CTRL | Qt::Key_Down),
                                 QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                 QKeySequence::Delete};
    for (int i = 0; i < int(std::size(items)); ++i) {
        QAction *a = m_menu->addAction(tx(items[i]));
        a->setShortcut(keys[i]);
        a->setShortcutContext(Qt::WidgetShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { emit commandRequested(TreeCommand(i)); });
    }
    enableCutAndPaste();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(viewport()->mapToGlobal(pos)); });

    QList<QIcon> icons;
    for (int i = 0; i < 5; ++i)
        icons << QIcon(loadTablePicture(QStringLiteral("pic%1").arg(i)));
    model.setNodeIcons(icons);
    setModel(&model);
    connect(&model, &CollectionModel::cutChanged, this, &CollectionTree::enableCutAndPaste);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                emit currentNodeChanged(m_model.nodeFromIndex(previous), m_model.nodeFromIndex(current));
            });

}

QAction *CollectionTree::menuItem(TreeCommand command) const { return m_menu->actions().value(int(command)); }

void CollectionTree::enableCutAndPaste()
{
    // The paste item is offered exactly while a cut or a copy waits; a cut here waits alone.
    const bool pending = m_model.cutNode();
    menuItem(TreeCommand::Cut)->setEnabled(!m_readOnly && !pending);
    menuItem(TreeCommand::Copy)->setEnabled(!m_readOnly && !pending);
    menuItem(TreeCommand::Paste)->setEnabled(!m_readOnly && (pending || m_pasteOffered));
}

void CollectionTree::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QAction *a : m_menu->actions())
        a->setEnabled(!readOnly);
    setDragDropMode(readOnly ? QAbstractItemView::NoDragDrop : QAbstractItemView::DragDrop);
    enableCutAndPaste();
}

void CollectionTree::offerPaste(bool offered)
{
    m_pasteOffered = offered;
    enableCutAndPaste();
}

TreeNode *CollectionTree::selectedNode() const
{
    const QModelIndex current = currentIndex();
    return selectionModel()->isSelected(current) ? m_model.nodeFromIndex(current) : nullptr;
}

void CollectionTree::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

QItemSelectionModel::SelectionFlags CollectionTree::selectionCommand(const QModelIndex &index,
                                                                     const QEvent *event) const
{
    // A click beside the rows picks none of them: the highlight stays on the current node
    // instead of leaving it current but unmarked.
    if (event && !index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

bool CollectionTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only the highlighted node is renamed.
    if (trigger != NoEditTriggers && !selectionModel()->isSelected(index))
        return false;
    return QTreeView::edit(index, trigger, event);
}

void CollectionTree::selectNode(const TreeNode *node)
{
    const QModelIndex index = m_model.indexFromNode(node);
    if (index.isValid())
        scrollTo(index);
    setCurrentIndex(index);
}

void CollectionTree::startRename(const TreeNode *node)
{
    selectNode(node);
    const QModelIndex index = m_model.indexFromNode(node);
    if (!index.isValid() || currentIndex() != index)
        return;
    setFocus(Qt::OtherFocusReason);
    if (!edit(index, EditKeyPressed, nullptr))
        return;
    // Typing replaces the placeholder caption.
    for (QLineEdit *line : viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        if (!line->isHidden())
            line->selectAll();
    }
}

void CollectionTree::commitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The delegate makes its editor in the viewport; closed ones are hidden until they go.
    for (QLineEdit *editor : viewport()->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isHidden()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // A refused caption is said before the command that committed it goes on.
    if (auto *captions = dynamic_cast<CaptionDelegate *>(itemDelegate()))
        captions->sayRefusal();
}
