/*
 * Builds the start page once and afterwards keeps the row chosen in the collection box in step
 * with the folder and caption remembered for opening. Without grouping, rows of that box are lines
 * of the list model; with grouping they are rows of a filter over it, so lineOfRow() and
 * rowOfLine() translate between the two. A user's pick arrives through the boxes' activated
 * signals, a choice made by code through chooseLine() and chooseGroup(). Both ways end in the same
 * setChosen() or onGroupChosen(). The commands object is made at the end of build(), and its
 * presence is what marks the panel as built.
 */
#include "collection_list/collection_list_panel.h"

#include "collection_list/collection_list_commands.h"
#include "controls/image_button.h"
#include "controls/user_choice.h"
#include "model/collection_group_filter.h"
#include "model/collection_group_model.h"
#include "model/collection_list_model.h"
#include "model/document/collection_document.h"
#include "platform/dialogs.h"
#include "platform/qt/anchors.h"
#include "store/document_reports.h"
#include "formats/settings_file.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
constexpr int kButtonLeft = 5;
constexpr int kButtonSize = 40;
constexpr int kButtonGap = 10;
constexpr int kBoxHeight = 20;

// The prompt is set as ordinary edit text, not as a placeholder, so currentText() returns it until
// something is typed or chosen; collectionText() and groupText() pass it on as it stands.
QComboBox *makeBox(QWidget *panel, int left, int top, int width, const QString &prompt, const QString &hint)
{
    auto *box = new QComboBox(panel);
    // Editable has to come first: the box has no line edit before this, and the completer, the
    // edit text and the lineEdit() call below all need one.
    box->setEditable(true);
    // A typed name is a name to create, not a new entry of the box.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Names are taken exactly as typed: a completion would turn a new name into a listed one.
    box->setCompleter(nullptr);
    box->setGeometry(left, top, width, kBoxHeight);
    box->setEditText(prompt);
    box->setToolTip(hint);
    // A screen reader names the box, and the field typed into, by its prompt, not by what was typed.
    box->setAccessibleName(prompt);
    box->lineEdit()->setAccessibleName(prompt);
    setAnchors(box, AnchorLeft | AnchorTop | AnchorRight);
    return box;
}
} // namespace

CollectionListPanel::CollectionListPanel(QWidget *owner) : ButtonBar(owner)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

// Defined here, where CollectionListCommands is a complete type; the header only declares it, and
// the unique_ptr could not delete it there.
CollectionListPanel::~CollectionListPanel() = default;

// The name serves both as object name and as the picture name given to setupButton(). The label
// takes its place from the button's own geometry, so the button must be set up before it.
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
    // The enum value is the index, so the array needs a slot for each value of Button. A slot that
    // is not filled stays null, and button() hands out that null.
    m_buttons[int(which)] = b;
    return b;
}

// A second call returns at once. isBuilt() stays false until the commands exist, so chooseLine()
// and chooseGroup() do nothing while this runs.
void CollectionListPanel::build(const CollectionDocument &document, CollectionCommands &collections, CollectionListModel &list,
                                DocumentReports &reports, const SettingsFile &settings, Dialogs &dialogs)
{
    if (isBuilt())
        return;
    m_grouping = settings.yes_group;
    // Set before loadList(), which reaches the list through this member.
    m_list = &list;
    m_document = &document;
    loadList(reports, dialogs);

    const int width = this->width();
    int top = m_grouping ? 10 : 32;
    // Each button's place follows from the one before: a button at 32 that is 40 high, plus the
    // gap of 10, puts the next at 82. Without grouping the four buttons stand at 32, 82, 132 and
    // 182; with it the six run from 10 to 260.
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
    // The bevel hangs from the last button and the boxes from the bevel. Without grouping, Delete
    // at 182 gives a bevel at 227, the collection box at 233 and the path label at 263.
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

    // With grouping the collection box shows the chosen group's collections, none until a group
    // is chosen; without, every line of the list.
    if (m_grouping) {
        // The panel owns both helper models as their parent, while the list model stays the
        // caller's and has to outlive the boxes that show it.
        m_groups = new CollectionGroupModel(list, this);
        m_groupCollections = new CollectionGroupFilter(this);
        m_groupCollections->setSourceModel(&list);
        m_groupBox->setModel(m_groups);
        // Setting a model makes a combo box choose its first entry, so the choice is undone here.
        // That empties the edit text, which is why the prompt is written again afterwards and not
        // before.
        m_groupBox->setCurrentIndex(-1);
        m_groupBox->setEditText(tx(Txt::list_group_name));
        // A group whose last collection went takes its collections' box along.
        keepTheUsersChoice(m_groupBox, [this] { m_groupCollections->clearGroup(); });
        m_collectionBox->setModel(m_groupCollections);
    } else {
        m_collectionBox->setModel(&list);
    }
    // The same reset as for the group box, needed whichever model was set.
    m_collectionBox->setCurrentIndex(-1);
    m_collectionBox->setEditText(tx(Txt::list_collection_name));
    keepTheUsersChoice(m_collectionBox);

    // activated is the user's choice only, never one made by code.
    if (m_groupBox)
        connect(m_groupBox, &QComboBox::activated, this, &CollectionListPanel::onGroupChosen);
    connect(m_collectionBox, &QComboBox::activated, this, &CollectionListPanel::onCollectionChosen);

    // From here on isBuilt() is true. The commands keep references to what is passed, so those
    // objects must live as long as the panel.
    m_commands = std::make_unique<CollectionListCommands>(*this, document, collections, list, reports, settings, dialogs);
    using C = CollectionListCommands;
    const std::pair<Button, void (C::*)()> routes[] = {
        {Button::RenameGroup, &C::renameGroup}, {Button::MoveToGroup, &C::moveToGroup},
        {Button::Open, &C::open},               {Button::Rename, &C::renameCollection},
        {Button::Create, &C::create},           {Button::Delete, &C::deleteCollection},
    };
    // Without grouping the two group buttons were not added and button() gives null for them, so
    // their routes are skipped.
    for (const auto &[which, command] : routes) {
        if (ImageButton *b = button(which))
            connect(b, &ImageButton::released, m_commands.get(), command);
    }
}

// No outcome stops build(): the panel is set up over whatever the model then holds. A missing file
// always brings the message, and the file error as well only when the model has a non-zero error
// code.
void CollectionListPanel::loadList(const DocumentReports &reports, Dialogs &dialogs)
{
    switch (m_list->load()) {
    case CollectionListStore::LoadResult::Loaded:
        break;
    case CollectionListStore::LoadResult::Missing:
        dialogs.message(tx(Txt::list_file_missing));
        if (m_list->errorCode())
            reports.showFileError(m_list->errorCode(), m_list->path());
        break;
    case CollectionListStore::LoadResult::Unreadable:
        reports.showFileError(m_list->errorCode(), m_list->path());
        break;
    }
}

ImageButton *CollectionListPanel::button(Button which) const { return m_buttons[int(which)]; }

int CollectionListPanel::lineOfRow(int row) const
{
    if (row < 0 || row >= m_collectionBox->count())
        return -1;
    return m_groupCollections ? m_groupCollections->mapToSource(m_groupCollections->index(row, 0)).row() : row;
}

int CollectionListPanel::rowOfLine(int line) const
{
    if (line < 0 || line >= m_list->rowCount())
        return -1;
    // A line of another group is not in the filter; it maps to an invalid index, whose row is -1,
    // the same answer as for a line out of range.
    return m_groupCollections ? m_groupCollections->mapFromSource(m_list->index(line)).row() : line;
}

int CollectionListPanel::chosenLine() const
{
    return isBuilt() ? lineOfRow(chosenIndex(m_collectionBox)) : -1;
}

std::optional<QString> CollectionListPanel::chosenGroup() const
{
    const int g = chosenIndex(m_groupBox);
    // The group box shows m_groups directly, so its index is the model's row and needs no mapping.
    return g < 0 ? std::nullopt : std::optional(m_groups->group(g));
}

QString CollectionListPanel::collectionText() const
{
    return m_collectionBox ? m_collectionBox->currentText() : QString();
}

std::optional<QString> CollectionListPanel::groupText() const
{
    return m_groupBox ? std::optional(m_groupBox->currentText()) : std::nullopt;
}

int CollectionListPanel::shownCount() const { return m_collectionBox ? m_collectionBox->count() : 0; }

// A line the box does not show changes nothing, not even the remembered collection.
void CollectionListPanel::chooseLine(int line)
{
    if (!isBuilt())
        return;
    const int row = rowOfLine(line);
    if (row < 0)
        return;
    m_collectionBox->setCurrentIndex(row);
    const CollectionListEntry entry = m_list->entry(line);
    // Setting the index by code does not emit activated, so onCollectionChosen() will not run and
    // the folder and caption are stored here.
    setChosen(entry.folder, entry.name);
}

void CollectionListPanel::forgetChosen()
{
    if (m_collectionBox)
        m_collectionBox->setCurrentIndex(-1);
    setChosen(QString(), QString());
}

// The folder, the caption, the path label and the hint are changed together here, so that what the
// panel shows is what it would open. The null checks let it run before build().
void CollectionListPanel::setChosen(const QString &folder, const QString &name)
{
    m_chosenFolder = folder;
    m_chosenName = name;
    if (m_pathLabel)
        m_pathLabel->setText(folder);
    // The label may cut a long folder short; the box's hint says it whole.
    if (m_collectionBox) {
        // Built from the plain hint each time, so that folders do not pile up in it; an empty
        // folder brings the plain hint back.
        const QString hint = tx(Txt::list_collection_to_load);
        m_collectionBox->setToolTip(folder.isEmpty() ? hint : hint + QLatin1Char('\n') + QDir::toNativeSeparators(folder));
    }
}

void CollectionListPanel::chooseGroup(const QString &group)
{
    if (!isBuilt() || !m_groupBox)
        return;
    const int g = m_groups->rowOf(group);
    if (g < 0)
        return;
    m_groupBox->setCurrentIndex(g);
    // Called directly because activated is not emitted for an index set by code.
    onGroupChosen();
}

// Only the boxes change: the remembered folder and the path label still name the collection chosen
// last, until another is chosen or forgetChosen() is called.
void CollectionListPanel::onGroupChosen()
{
    const int g = chosenIndex(m_groupBox);
    if (g < 0)
        m_groupCollections->clearGroup();
    else
        m_groupCollections->setGroup(m_groups->group(g));
    m_collectionBox->setCurrentIndex(-1);
    m_collectionBox->clearEditText();
}

void CollectionListPanel::onCollectionChosen()
{
    const int line = lineOfRow(chosenIndex(m_collectionBox));
    if (line < 0)
        return;
    const CollectionListEntry entry = m_list->entry(line);
    setChosen(entry.folder, entry.name);
}

// Unlike forgetChosen(), this leaves the remembered folder and caption, so there is still a
// collection to open.
void CollectionListPanel::clearChoice()
{
    if (m_collectionBox)
        m_collectionBox->setCurrentIndex(-1);
}

void CollectionListPanel::mousePressEvent(QMouseEvent *event)
{
    ButtonBar::mousePressEvent(event);
    // Said in the panel, under the boxes, rather than by a box to close at every click.
    if (m_pathLabel && m_chosenFolder.isEmpty() && m_document && m_document->folder().isEmpty())
        m_pathLabel->setText(tx(Txt::create_or_open_collection));
    emit surfaceClicked();
}
