#include "collection_list/collection_list_commands.h"

#include "collection_list/collection_list_panel.h"
#include "formats/settings_file.h"
#include "model/collection_folder.h"
#include "model/collection_removal.h"
#include "model/document/collection_document.h"
#include "platform/dialogs.h"
#include "store/collection_commands.h"
#include "store/document_reports.h"
#include "texts/texts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

CollectionListCommands::CollectionListCommands(CollectionListPanel &panel, const CollectionDocument &document,
                                               CollectionCommands &collections, CollectionListModel &list,
                                               DocumentReports &reports, const SettingsFile &settings, Dialogs &dialogs)
    : QObject(&panel),
      m_panel(panel),
      m_document(document),
      m_collections(collections),
      m_list(list),
      m_reports(reports),
      m_settings(settings),
      m_dialogs(dialogs)
{
}

bool CollectionListCommands::done(CollectionListModel::Edit edit) const
{
    if (edit == CollectionListModel::Edit::NotWritten)
        m_reports.showFileError(m_list.errorCode(), m_list.path());
    return edit == CollectionListModel::Edit::Done;
}

bool CollectionListCommands::listable(const QStringList &fields) const
{
    // A "|" would split the line into other fields, a line break into other lines.
    for (const QString &field : fields) {
        if (field.contains(QLatin1Char('|')) || field.contains(QLatin1Char('\n'))
            || field.contains(QLatin1Char('\r'))) {
            m_dialogs.message(tx(Txt::list_name_not_allowed));
            return false;
        }
    }
    return true;
}

CollectionListRef CollectionListCommands::refOf(int line) const
{
    return m_list.ref(line, m_panel.grouping() ? CollectionListing::NonEmptyLines : CollectionListing::AllLines);
}

void CollectionListCommands::open()
{
    if (m_panel.chosenFolder().isEmpty()) {
        m_dialogs.message(tx(Txt::no_collection_given));
        return;
    }
    // A line of the list file can name a folder that was moved or deleted since: an empty tree
    // over nothing would only fail at its first save.
    if (!QFileInfo(m_panel.chosenFolder()).isDir()) {
        m_dialogs.message(tx(Txt::listed_folder_missing) + QDir::toNativeSeparators(m_panel.chosenFolder()));
        return;
    }
    // The panel shows only while no tree is open, so nothing of an earlier collection is written.
    m_collections.openCollection(m_panel.chosenFolder(), m_panel.chosenName());
}

void CollectionListCommands::create()
{
    Dialogs &dialogs = m_dialogs;
    if (m_panel.chosenLine() >= 0)
        return;

    const std::optional<QString> typedGroup = m_panel.groupText();
    const int prompts = (m_panel.collectionText() == tx(Txt::list_collection_name) ? 1 : 0)
                        + (typedGroup && *typedGroup == tx(Txt::list_group_name) ? 2 : 0);
    if (prompts) {
        const Txt refusal[] = {Txt::collection_name_unique, Txt::group_name_unique, Txt::group_and_collection_unique};
        dialogs.message(tx(refusal[prompts - 1]));
        return;
    }

    QString name = m_panel.collectionText();
    const QString group = typedGroup.value_or(QString());
    if (name.isEmpty()) {
        const auto typed = dialogs.inputQuery(tx(Txt::input_folder_name), tx(Txt::input_name_or_keep), QString());
        if (!typed || typed->isEmpty())
            return;
        name = *typed;
    }

    // The name becomes a folder of the data folder, never a path that leads elsewhere.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String("..")) {
        dialogs.message(tx(Txt::collection_name_not_a_folder));
        return;
    }
    const QString folder = QDir(m_settings.path_data).filePath(name);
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
    // The boxes take the new collection only once its folder and its line exist.
    if (!done(m_list.add({group, name, folder}))) {
        unmake();
        return;
    }
    // Shown among the collections of its group, and chosen.
    if (typedGroup)
        m_panel.chooseGroup(group);
    m_panel.chooseLine(m_list.rowCount() - 1);
}

void CollectionListCommands::renameCollection()
{
    const int line = m_panel.chosenLine();
    if (line < 0) {
        m_dialogs.message(tx(Txt::no_collection_given));
        return;
    }
    const CollectionListRef ref = refOf(line);
    const auto typed = m_dialogs.inputQuery(
        tx(Txt::input_name), tx(Txt::input_collection_name) + QStringLiteral("->") + ref.entry.name, QString());
    if (!typed)
        return;
    if (!listable({*typed}))
        return;
    if (!done(m_list.rename(ref, *typed)))
        return;
    m_panel.chooseLine(line);
}

void CollectionListCommands::renameGroup()
{
    const std::optional<QString> old = m_panel.chosenGroup();
    if (!old) {
        m_dialogs.message(tx(Txt::no_group_given));
        return;
    }
    const auto typed = m_dialogs.inputQuery(
        tx(Txt::input_name), tx(Txt::input_group_name) + QStringLiteral("->") + *old, QString());
    if (!typed)
        return;
    if (!listable({*typed}))
        return;
    const int chosen = m_panel.chosenLine();
    const int shown = m_panel.shownCount();
    if (!done(m_list.renameGroup(*old, *typed)))
        return;
    // The group of the new name is the chosen one; renamed to one that exists, it joins it, and
    // the collection chosen stays chosen only where the box still shows the same entries.
    m_panel.chooseGroup(*typed);
    if (chosen >= 0 && m_panel.shownCount() == shown)
        m_panel.chooseLine(chosen);
    else
        m_panel.forgetChosen();
}

void CollectionListCommands::moveToGroup()
{
    const int line = m_panel.chosenLine();
    if (line < 0) {
        m_dialogs.message(tx(Txt::no_collection_given));
        return;
    }
    const CollectionListRef ref = refOf(line);
    const QString prompt = tx(Txt::input_group_name) + QStringLiteral("|") + tx(Txt::input_collection_name)
                           + QStringLiteral("->") + ref.entry.name;
    const auto typed = m_dialogs.inputQuery(tx(Txt::input_name), prompt, QString());
    if (!typed)
        return;
    const CollectionListModel::Edit edit = m_list.move(ref, *typed);
    if (edit == CollectionListModel::Edit::NoSuchGroup) {
        m_dialogs.message(tx(Txt::group_not_found));
        return;
    }
    if (!done(edit))
        return;
    // Moved into its own group it stays among the group's collections; otherwise it left the box,
    // which would choose a neighbour the user never chose.
    if (ref.entry.group != *typed)
        m_panel.forgetChosen();
}

void CollectionListCommands::deleteCollection()
{
    const int line = m_panel.chosenLine();
    if (line < 0) {
        m_dialogs.message(tx(Txt::no_collection_given));
        return;
    }
    const CollectionListRef ref = refOf(line);
    if (!done(m_list.remove(ref)))
        return;
    // The entry left the box, and with the last of its group the group left the group box.
    m_panel.forgetChosen();
    deleteData(ref.entry.folder);
}

void CollectionListCommands::deleteData(const QString &folder)
{
    Dialogs &dialogs = m_dialogs;
    const QString shown = QDir::toNativeSeparators(folder);
    // The collection's tree file may carry the name it was saved under in this run.
    QStringList trees = CollectionRemoval::defaultTreeFileNames();
    if (!trees.contains(m_document.treeFileName()))
        trees << m_document.treeFileName();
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
