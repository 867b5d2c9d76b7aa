#include "collection_list/collection_list_panel.h"

#include "collection_list/collection_list_commands.h"
#include "controls/image_button.h"
#include "model/collection_list_store.h"
#include "platform/dialogs.h"
#include "platform/qt/anchors.h"
#include "store/workspace.h"
#include "formats/settings_file.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kButtonLeft = 5;
constexpr int kButtonSize = 40;
constexpr int kButtonGap = 10;
constexpr int kBoxHeight = 20;

QComboBox *makeBox(QWidget *panel, int left, int top, int width, const QString &prompt, const QString &hint)
{
    auto *box = new QComboBox(panel);
    box->setEditable(true);
    // A typed name is a name to create, not a new entry of the box.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Names are taken exactly as typed: a completion would turn a new name into a listed one.
    box->setCompleter(nullptr);
    box->setGeometry(left, top, width, kBoxHeight);
    box->setEditText(prompt);
    box->setToolTip(hint);
    setAnchors(box, AnchorLeft | AnchorTop | AnchorRight);
    return box;
}
} // namespace

CollectionListPanel::CollectionListPanel(QWidget *owner) : ButtonBar(owner)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

CollectionListPanel::~CollectionListPanel() = default;

ImageButton *CollectionListPanel::addButton(Button which, const char *name, int top, const QString &hint,
                                            const QString &label)
{
    auto *b = new ImageButton(this);
    b->setObjectName(QLatin1String(name));
    b->setupButton(this, kButtonLeft, top, kButtonSize, kButtonSize, QLatin1String(name));
    b->setToolTip(hint);
    auto *text = new QLabel(label, this);
    text->move(b->x() + b->width() + 4, b->y() + 10);
    text->adjustSize();
    m_buttons[int(which)] = b;
    return b;
}

void CollectionListPanel::build(Workspace &workspace, CollectionCommands &collections, CollectionListStore &store)
{
    if (isBuilt())
        return;
    m_grouping = workspace.settings().yes_group;
    loadList(workspace, store);

    const int width = this->width();
    int top = m_grouping ? 10 : 32;
    auto next = [&top](ImageButton *b) { top = b->y() + b->height() + kButtonGap; };
    if (m_grouping) {
        next(addButton(Button::RenameGroup, "RENAME_G", top, tx(Txt::hint_rename_g), tx(Txt::label_rename_g)));
        next(addButton(Button::MoveToGroup, "MOVE_G", top, tx(Txt::hint_move_g), tx(Txt::label_move_g)));
    }
    next(addButton(Button::Open, "OPEN_B", top, tx(Txt::hint_open_b), tx(Txt::label_open_b)));
    next(addButton(Button::Rename, "RENAME_B", top, tx(Txt::hint_rename_b), tx(Txt::label_rename_b)));
    next(addButton(Button::Create, "CREATE_B", top, tx(Txt::hint_create_b), tx(Txt::label_create_b)));
    ImageButton *last = addButton(Button::Delete, "DEL_B", top, tx(Txt::hint_del_b), tx(Txt::label_del_b));

    m_bevel = new QFrame(this);
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setGeometry(last->x(), last->y() + last->height() + 5, width - 10, 4);
    setAnchors(m_bevel, AnchorLeft | AnchorTop | AnchorRight);

    const int boxLeft = m_bevel->x() + 2;
    const int boxWidth = width - 11;
    int boxTop = m_bevel->y() + 6;
    if (m_grouping) {
        m_groupBox = makeBox(this, boxLeft, boxTop, boxWidth, tx(Txt::list_group_name),
                             tx(Txt::list_group_of_collection));
        m_groupBox->setObjectName(QStringLiteral("group_box"));
        boxTop = m_groupBox->y() + m_groupBox->height() + 6;
    }
    m_collectionBox = makeBox(this, boxLeft, boxTop, boxWidth, tx(Txt::list_collection_name),
                              tx(Txt::list_collection_to_load));
    m_collectionBox->setObjectName(QStringLiteral("collection_box"));

    m_pathLabel = new QLabel(this);
    m_pathLabel->setObjectName(QStringLiteral("path_label"));
    m_pathLabel->setGeometry(boxLeft, m_collectionBox->y() + m_collectionBox->height() + 10, boxWidth,
                             m_pathLabel->sizeHint().height());
    setAnchors(m_pathLabel, AnchorLeft | AnchorTop | AnchorRight);

    const CollectionListFile &list = store.list();
    if (m_grouping) {
        m_groupBox->addItems(list.groups());
        m_groupBox->setCurrentIndex(-1);
        m_groupBox->setEditText(tx(Txt::list_group_name));
    } else {
        fillCollections(list.allCollections());
    }
    m_collectionBox->setCurrentIndex(-1);
    m_collectionBox->setEditText(tx(Txt::list_collection_name));

    // activated is the user's choice only, never one made by code.
    if (m_groupBox)
        connect(m_groupBox, &QComboBox::activated, this, [this] { onListSelect(m_groupBox); });
    connect(m_collectionBox, &QComboBox::activated, this, [this] { onListSelect(m_collectionBox); });

    m_commands = std::make_unique<CollectionListCommands>(*this, workspace, collections, store);
    using C = CollectionListCommands;
    const std::pair<Button, void (C::*)()> routes[] = {
        {Button::RenameGroup, &C::renameGroup}, {Button::MoveToGroup, &C::moveToGroup},
        {Button::Open, &C::open},               {Button::Rename, &C::renameCollection},
        {Button::Create, &C::create},           {Button::Delete, &C::deleteCollection},
    };
    for (const auto &[which, command] : routes) {
        if (ImageButton *b = button(which))
            connect(b, &ImageButton::released, m_commands.get(), command);
    }
}

void CollectionListPanel::loadList(Workspace &workspace, CollectionListStore &store)
{
    switch (store.load()) {
    case CollectionListStore::LoadResult::Loaded:
        break;
    case CollectionListStore::LoadResult::Missing:
        workspace.dialogs().message(tx(Txt::list_file_missing));
        if (store.errorCode())
            workspace.showFileError(store.errorCode(), store.path());
        break;
    case CollectionListStore::LoadResult::Unreadable:
        workspace.showFileError(store.errorCode(), store.path());
        break;
    }
}

void CollectionListPanel::fillCollections(const QList<CollectionListEntry> &entries)
{
    QStringList names;
    names.reserve(entries.size());
    for (const CollectionListEntry &e : entries)
        names << e.name;
    m_entries += entries;
    // One insertion for all: the box's model is told once.
    m_collectionBox->addItems(names);
}

QStringList CollectionListPanel::collectionFolders() const
{
    QStringList folders;
    folders.reserve(m_entries.size());
    for (const CollectionListEntry &e : m_entries)
        folders << e.folder;
    return folders;
}

CollectionListRef CollectionListPanel::entryRef(int position) const
{
    CollectionListRef ref;
    ref.listing = m_grouping ? CollectionListing::NonEmptyLines : CollectionListing::AllLines;
    if (position < 0 || position >= m_entries.size()) {
        // Matches no line: a name with no entry behind it has nothing in the list to act on.
        ref.occurrence = -1;
        return ref;
    }
    ref.entry = m_entries.at(position);
    // Equal lines are told apart by their order, which the box keeps.
    for (int i = 0; i < position; ++i)
        ref.occurrence += m_entries.at(i) == ref.entry ? 1 : 0;
    return ref;
}

void CollectionListPanel::replaceEntry(int position, const CollectionListEntry &entry)
{
    if (position < 0 || position >= m_entries.size())
        return;
    m_entries[position] = entry;
    m_collectionBox->setItemText(position, entry.name);
}

void CollectionListPanel::appendEntry(const CollectionListEntry &entry) { fillCollections({entry}); }

void CollectionListPanel::removeEntry(int position)
{
    if (position < 0 || position >= m_entries.size())
        return;
    m_entries.removeAt(position);
    m_collectionBox->removeItem(position);
}

ImageButton *CollectionListPanel::button(Button which) const { return m_buttons[int(which)]; }

int CollectionListPanel::chosenIndex(const QComboBox *box)
{
    if (!box)
        return -1;
    const int i = box->currentIndex();
    return i >= 0 && box->currentText() == box->itemText(i) ? i : -1;
}

void CollectionListPanel::setChosen(const QString &folder, const QString &name)
{
    m_chosenFolder = folder;
    m_chosenName = name;
    if (m_pathLabel)
        m_pathLabel->setText(folder);
}

void CollectionListPanel::onListSelect(QComboBox *sender)
{
    if (!isBuilt())
        return;
    if (sender == m_groupBox) {
        const int group = chosenIndex(m_groupBox);
        m_collectionBox->clear();
        m_collectionBox->clearEditText();
        m_entries.clear();
        if (group < 0)
            return;
        fillCollections(m_commands->store().list().collectionsOf(m_groupBox->itemText(group)));
        m_collectionBox->setCurrentIndex(-1);
    } else if (sender == m_collectionBox) {
        const int i = chosenIndex(m_collectionBox);
        if (i >= 0 && i < m_entries.size())
            setChosen(m_entries.at(i).folder, m_entries.at(i).name);
    }
}

void CollectionListPanel::clearChoice()
{
    if (m_collectionBox)
        m_collectionBox->setCurrentIndex(-1);
}

void CollectionListPanel::mousePressEvent(QMouseEvent *event)
{
    ButtonBar::mousePressEvent(event);
    emit surfaceClicked();
}
