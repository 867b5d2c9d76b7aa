/*
 * Carries out the edits behind the panel's buttons. A command reads the choice from the boxes,
 * asks the user for what is missing, changes the store's list, saves it and brings the boxes in
 * step. Renames, moves and deletions change the list first, and a change it refuses ends the
 * command before anything is saved or shown. Entries are found by position, so the collection box
 * and the panel's folders must stay aligned, and without grouping the box must also match the
 * list's own order.
 */
#include "collection_list/collection_list_commands.h"

#include "collection_list/collection_list_panel.h"
#include "formats/settings_file.h"
#include "model/collection_folder.h"
#include "model/collection_list_store.h"
#include "model/collection_removal.h"
#include "platform/dialogs.h"
#include "store/collection_commands.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

// The panel is the QObject parent and also holds this object in a unique_ptr. That pointer goes
// first and a deleted child leaves its parent, so nothing is deleted twice. The other three are
// kept as references and must outlive this object.
CollectionListCommands::CollectionListCommands(CollectionListPanel &panel, Workspace &workspace,
                                               CollectionCommands &collections, CollectionListStore &store)
    : QObject(&panel), m_panel(panel), m_workspace(workspace), m_collections(collections), m_store(store)
{
}

QString CollectionListCommands::chosenGroup() const
{
    const QComboBox *groups = m_panel.groupBox();
    const int i = CollectionListPanel::chosenIndex(groups);
    // Without a group box chosenIndex gets null and answers -1, so the pointer is not used.
    return i < 0 ? QString() : groups->itemText(i);
}

// A failure is shown to the user but not passed on: the callers carry on and update the boxes.
void CollectionListCommands::save()
{
    if (const int code = m_store.save())
        m_workspace.showFileError(code, m_store.path());
}

void CollectionListCommands::open()
{
    // The choice remembered by setChosen() counts here, not the text now in the box.
    if (m_panel.chosenFolder().isEmpty()) {
        m_workspace.dialogs().message(tx(Txt::no_collection_given));
        return;
    }
    // A line of the list file can name a folder that was moved or deleted since: an empty tree
    // over nothing would only fail at its first save.
    if (!QFileInfo(m_panel.chosenFolder()).isDir()) {
        m_workspace.dialogs().message(tx(Txt::listed_folder_missing) + QDir::toNativeSeparators(m_panel.chosenFolder()));
        return;
    }
    // The panel shows only while no tree is open, so nothing of an earlier collection is written.
    m_collections.openCollection(m_panel.chosenFolder(), m_panel.chosenName());
}

void CollectionListCommands::create()
{
    QComboBox *names = m_panel.collectionBox();
    QComboBox *groups = m_panel.groupBox();
    Dialogs &dialogs = m_workspace.dialogs();
    // A listed entry is chosen, so there is no new name; a text that differs from the entry gets
    // past this.
    if (CollectionListPanel::chosenIndex(names) >= 0)
        return;

    // Boxes that still show their prompt are added up as bits: 1 for the name, 2 for the group. If
    // just the group is untouched the sum is 2, and refusal[1] is the message about the group;
    // both untouched give 3 and the last message.
    const int prompts = (names->currentText() == tx(Txt::list_collection_name) ? 1 : 0)
                        + (groups && groups->currentText() == tx(Txt::list_group_name) ? 2 : 0);
    if (prompts) {
        const Txt refusal[] = {Txt::collection_name_unique, Txt::group_name_unique, Txt::group_and_collection_unique};
        dialogs.message(tx(refusal[prompts - 1]));
        return;
    }

    // Copied now, because onListSelect() below empties the collection box.
    QString name = names->currentText();
    const QString group = groups ? groups->currentText() : QString();
    if (name.isEmpty()) {
        const auto typed = dialogs.inputQuery(tx(Txt::input_folder_name), tx(Txt::input_name_or_keep), QString());
        if (!typed || typed->isEmpty())
            return;
        name = *typed;
    }

    if (groups) {
        // Case matters: "Work" and "work" are two groups, and the second is added as new.
        int g = groups->findText(group, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (g < 0) {
            groups->addItem(group);
            g = groups->count() - 1;
        }
        // The new collection shows among those of its group.
        if (CollectionListPanel::chosenIndex(groups) != g) {
            // A change made by code does not emit activated, so the collection box has to be
            // refilled by the direct call that follows. It must happen before the new name is
            // added, since the refill clears the names and folders.
            groups->setCurrentIndex(g);
            m_panel.onListSelect(groups);
        }
    }

    const QString folder = QDir(m_workspace.settings().path_data).filePath(name);
    // The name and its folder are appended as a pair, which keeps their positions equal.
    names->addItem(name);
    m_panel.collectionFolders() << folder;
    names->setCurrentIndex(names->count() - 1);
    m_panel.setChosen(folder, name);

    // An existing folder is taken as it stands. Otherwise mkpath also makes the missing parents of
    // the path it is given.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(CollectionFolder::resPath(folder))) {
        dialogs.message(tx(Txt::list_folder_create_error));
        return;
    }
    // Reached only when the folder is there, so a failed creation puts no line into the file.
    m_store.list().add(group, name, folder);
    save();
}

void CollectionListCommands::renameCollection()
{
    QComboBox *names = m_panel.collectionBox();
    const int i = CollectionListPanel::chosenIndex(names);
    if (i < 0) {
        m_workspace.dialogs().message(tx(Txt::no_collection_given));
        return;
    }
    const QString old = names->itemText(i);
    const auto typed = m_workspace.dialogs().inputQuery(
        tx(Txt::input_name), tx(Txt::input_collection_name) + QStringLiteral("->") + old, QString());
    if (!typed)
        return;
    // Without grouping the box lists every line, so its position names the line exactly.
    const bool renamed = m_panel.grouping() ? m_store.list().renameCollection(chosenGroup(), old, *typed)
                                            : m_store.list().renameAt(i, *typed);
    // Refused by the list: nothing is saved and the box keeps the old name.
    if (!renamed)
        return;
    save();
    names->setItemText(i, *typed);
    names->setCurrentIndex(i);
    // A rename changes the caption alone, so the choice is set again with the same folder.
    if (i < m_panel.collectionFolders().size())
        m_panel.setChosen(m_panel.collectionFolders().at(i), *typed);
}

void CollectionListCommands::renameGroup()
{
    QComboBox *groups = m_panel.groupBox();
    const int i = CollectionListPanel::chosenIndex(groups);
    if (i < 0) {
        m_workspace.dialogs().message(tx(Txt::no_group_given));
        return;
    }
    const QString old = groups->itemText(i);
    const auto typed = m_workspace.dialogs().inputQuery(
        tx(Txt::input_name), tx(Txt::input_group_name) + QStringLiteral("->") + old, QString());
    if (!typed)
        return;
    if (!m_store.list().renameGroup(old, *typed))
        return;
    save();
    groups->setItemText(i, *typed);
    groups->setCurrentIndex(i);
}

void CollectionListCommands::moveToGroup()
{
    QComboBox *names = m_panel.collectionBox();
    const int i = CollectionListPanel::chosenIndex(names);
    if (i < 0) {
        m_workspace.dialogs().message(tx(Txt::no_collection_given));
        return;
    }
    const QString name = names->itemText(i);
    const QString prompt = tx(Txt::input_group_name) + QStringLiteral("|") + tx(Txt::input_collection_name)
                           + QStringLiteral("->") + name;
    const auto typed = m_workspace.dialogs().inputQuery(tx(Txt::input_name), prompt, QString());
    if (!typed)
        return;
    // The chosen group is where the collection is now, the typed one where it shall go; the target
    // must exist already, or the move is refused.
    switch (m_store.list().moveCollection(chosenGroup(), name, *typed)) {
    case CollectionListFile::MoveResult::NoSuchGroup:
        m_workspace.dialogs().message(tx(Txt::group_not_found));
        return;
    case CollectionListFile::MoveResult::NoSuchCollection:
        return;
    case CollectionListFile::MoveResult::Moved:
        break;
    }
    save();
    // The box shows the group the collection has left, so its entry goes although the list still
    // holds it.
    removeChosenEntry(i);
}

// Works on the panel only: the callers have changed and saved the list before. The name and the
// folder go together, so with position 1 of three removed, the third entry moves to 1 in both.
void CollectionListCommands::removeChosenEntry(int position)
{
    QComboBox *names = m_panel.collectionBox();
    names->removeItem(position);
    if (position < m_panel.collectionFolders().size())
        m_panel.collectionFolders().removeAt(position);
    // The box would otherwise choose a neighbour the user never chose.
    names->setCurrentIndex(-1);
    // Otherwise open() would still go to the folder of the entry just removed.
    m_panel.setChosen(QString(), QString());
}

void CollectionListCommands::deleteCollection()
{
    QComboBox *names = m_panel.collectionBox();
    const int i = CollectionListPanel::chosenIndex(names);
    if (i < 0) {
        m_workspace.dialogs().message(tx(Txt::no_collection_given));
        return;
    }
    // The list hands back the folder of the line it removed, because the panel forgets it before
    // the data is dealt with.
    const std::optional<QString> folder = m_panel.grouping()
                                              ? m_store.list().deleteCollection(chosenGroup(), names->itemText(i))
                                              : m_store.list().deleteAt(i);
    if (!folder)
        return;
    save();
    if (QComboBox *groups = m_panel.groupBox(); groups && names->count() == 1) {
        groups->clear();
        groups->clearEditText();
    }
    removeChosenEntry(i);
    // Comes last, with the list already saved: a refusal or a "no" here keeps the data on disk,
    // but the entry stays gone.
    deleteData(*folder);
}

void CollectionListCommands::deleteData(const QString &folder)
{
    Dialogs &dialogs = m_workspace.dialogs();
    // The line can name any folder: only a collection's is offered for deletion.
    switch (CollectionRemoval::check(folder)) {
    case CollectionRemoval::Result::SymbolicLink:
        dialogs.message(tx(Txt::delete_symbolic_link) + QDir::toNativeSeparators(folder));
        return;
    case CollectionRemoval::Result::Removable:
        break;
    // Anything but an explicit Removable ends here, before the user is asked.
    default:
        dialogs.message(tx(Txt::delete_not_collection) + QDir::toNativeSeparators(folder));
        return;
    }
    if (!dialogs.confirm(tx(Txt::ask_delete_collection_data)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CollectionRemoval::Result result = CollectionRemoval::remove(folder);
    // Restored before the message, since an override cursor holds for the whole application,
    // message boxes included.
    QApplication::restoreOverrideCursor();
    dialogs.message(tx(CollectionRemoval::succeeded(result) ? Txt::data_deleted : Txt::delete_error));
}
