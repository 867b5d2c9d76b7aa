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

CollectionListCommands::CollectionListCommands(CollectionListPanel &panel, Workspace &workspace,
                                               CollectionCommands &collections, CollectionListStore &store)
    : QObject(&panel), m_panel(panel), m_workspace(workspace), m_collections(collections), m_store(store)
{
}

bool CollectionListCommands::commit(const CollectionListFile &before)
{
    if (const int code = m_store.save()) {
        // What the file does not hold, the list and the boxes must not show either.
        m_store.list() = before;
        m_workspace.showFileError(code, m_store.path());
        return false;
    }
    return true;
}

bool CollectionListCommands::listable(const QStringList &fields) const
{
    // A "|" would split the line into other fields, a line break into other lines.
    for (const QString &field : fields) {
        if (field.contains(QLatin1Char('|')) || field.contains(QLatin1Char('\n'))
            || field.contains(QLatin1Char('\r'))) {
            m_workspace.dialogs().message(tx(Txt::list_name_not_allowed));
            return false;
        }
    }
    return true;
}

void CollectionListCommands::open()
{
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
    if (CollectionListPanel::chosenIndex(names) >= 0)
        return;

    const int prompts = (names->currentText() == tx(Txt::list_collection_name) ? 1 : 0)
                        + (groups && groups->currentText() == tx(Txt::list_group_name) ? 2 : 0);
    if (prompts) {
        const Txt refusal[] = {Txt::collection_name_unique, Txt::group_name_unique, Txt::group_and_collection_unique};
        dialogs.message(tx(refusal[prompts - 1]));
        return;
    }

    QString name = names->currentText();
    const QString group = groups ? groups->currentText() : QString();
    if (name.isEmpty()) {
        const auto typed = dialogs.inputQuery(tx(Txt::input_folder_name), tx(Txt::input_name_or_keep), QString());
        if (!typed || typed->isEmpty())
            return;
        name = *typed;
    }

    const QString folder = QDir(m_workspace.settings().path_data).filePath(name);
    if (!listable({group, name, folder}))
        return;
    const bool made = !QFileInfo(folder).isDir();
    const auto unmake = [&] {
        // Only what this command made, and only while it is empty.
        if (made) {
            QDir().rmdir(CollectionFolder::resPath(folder));
            QDir().rmdir(folder);
        }
    };
    if (made && !QDir().mkpath(CollectionFolder::resPath(folder))) {
        unmake();
        dialogs.message(tx(Txt::list_folder_create_error));
        return;
    }
    const CollectionListFile before = m_store.list();
    m_store.list().add(group, name, folder);
    if (!commit(before)) {
        unmake();
        return;
    }

    // The boxes take the new collection only now that its folder and its line exist.
    if (groups) {
        int g = groups->findText(group, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (g < 0) {
            groups->addItem(group);
            g = groups->count() - 1;
        }
        // The new collection shows among those of its group, read from the list that now holds it.
        groups->setCurrentIndex(g);
        m_panel.onListSelect(groups);
    } else {
        m_panel.appendEntry({group, name, folder});
    }
    names->setCurrentIndex(names->count() - 1);
    m_panel.setChosen(folder, name);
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
    if (!listable({*typed}))
        return;
    const CollectionListRef ref = m_panel.entryRef(i);
    const CollectionListFile before = m_store.list();
    if (!m_store.list().rename(ref, *typed) || !commit(before))
        return;
    CollectionListEntry entry = ref.entry;
    entry.name = *typed;
    m_panel.replaceEntry(i, entry);
    names->setCurrentIndex(i);
    m_panel.setChosen(entry.folder, entry.name);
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
    if (!listable({*typed}))
        return;
    const CollectionListFile before = m_store.list();
    if (!m_store.list().renameGroup(old, *typed) || !commit(before))
        return;
    // Both boxes are read again from the list: a group renamed to one that exists joins it.
    QComboBox *names = m_panel.collectionBox();
    const int chosen = CollectionListPanel::chosenIndex(names);
    const int shown = names->count();
    groups->clear();
    groups->addItems(m_store.list().groups());
    groups->setCurrentIndex(groups->findText(*typed, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_panel.onListSelect(groups);
    if (chosen >= 0 && names->count() == shown) {
        names->setCurrentIndex(chosen);
        m_panel.onListSelect(names);
    } else {
        m_panel.setChosen(QString(), QString());
    }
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
    const CollectionListRef ref = m_panel.entryRef(i);
    const CollectionListFile before = m_store.list();
    switch (m_store.list().move(ref, *typed)) {
    case CollectionListFile::MoveResult::NoSuchGroup:
        m_workspace.dialogs().message(tx(Txt::group_not_found));
        return;
    case CollectionListFile::MoveResult::NoSuchCollection:
        return;
    case CollectionListFile::MoveResult::Moved:
        break;
    }
    if (!commit(before))
        return;
    // Moved into its own group it stays among the group's collections.
    if (ref.entry.group != *typed)
        removeChosenEntry(i);
}

void CollectionListCommands::removeChosenEntry(int position)
{
    m_panel.removeEntry(position);
    // The box would otherwise choose a neighbour the user never chose.
    m_panel.collectionBox()->setCurrentIndex(-1);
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
    const CollectionListFile before = m_store.list();
    const std::optional<QString> folder = m_store.list().remove(m_panel.entryRef(i));
    if (!folder || !commit(before))
        return;
    if (QComboBox *groups = m_panel.groupBox(); groups && names->count() == 1) {
        groups->clear();
        groups->clearEditText();
    }
    removeChosenEntry(i);
    deleteData(*folder);
}

void CollectionListCommands::deleteData(const QString &folder)
{
    Dialogs &dialogs = m_workspace.dialogs();
    const QString shown = QDir::toNativeSeparators(folder);
    // The collection's tree file may carry the name it was saved under in this run.
    QStringList trees = CollectionRemoval::defaultTreeFileNames();
    if (!trees.contains(m_workspace.state().tree_file_name))
        trees << m_workspace.state().tree_file_name;
    const auto refusal = [](CollectionRemoval::Result result) {
        switch (result) {
        case CollectionRemoval::Result::SymbolicLink: return Txt::delete_symbolic_link;
        case CollectionRemoval::Result::NoTreeFile: return Txt::delete_no_tree_file;
        case CollectionRemoval::Result::TreeFileDamaged: return Txt::delete_tree_file_damaged;
        default: return Txt::delete_not_collection;
        }
    };
    // The line can name any folder: only a collection's data is offered for deletion.
    if (const CollectionRemoval::Result result = CollectionRemoval::check(folder, trees);
        result != CollectionRemoval::Result::Removable) {
        dialogs.message(tx(refusal(result)) + shown);
        return;
    }
    if (!dialogs.confirm(tx(Txt::ask_delete_collection_data)))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CollectionRemoval::Outcome outcome =
        CollectionRemoval::remove(folder, CollectionRemoval::Disposal::TrashWhenPossible, trees);
    QApplication::restoreOverrideCursor();

    QString text;
    switch (outcome.result) {
    case CollectionRemoval::Result::MovedToTrash: text = tx(Txt::data_moved_to_trash); break;
    case CollectionRemoval::Result::Deleted: text = tx(Txt::data_deleted); break;
    case CollectionRemoval::Result::PartlyTrashed: text = tx(Txt::data_deleted_partly_trashed); break;
    case CollectionRemoval::Result::Failed: text = tx(Txt::delete_error); break;
    default: text = tx(refusal(outcome.result)) + shown; break; // changed since it was asked
    }
    if (!outcome.kept.isEmpty()) {
        constexpr int kNamesShown = 5;
        QString names = outcome.kept.mid(0, kNamesShown).join(QStringLiteral(", "));
        if (outcome.kept.size() > kNamesShown)
            names += QStringLiteral(", …");
        text += QLatin1Char('\n') + tx(Txt::delete_others_kept) + shown + QLatin1Char('\n') + names;
    }
    dialogs.message(text);
}
