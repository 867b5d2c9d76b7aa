#include "store/collection_commands.h"

#include "app/tform1.h"
#include "catalog/spisbase.h"
#include "controls/butg.h"
#include "controls/show_file_error.h"
#include "controls/tform11.h"
#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "model/settings_store.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "store/collection_store.h"
#include "store/collection_tree.h"
#include "store/damaged_file.h"
#include "store/node_data.h"
#include "store/node_viewers.h"
#include "store/store_state.h"
#include "store/tree_editing.h"
#include "store/tscrool.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>

QString start_folder;
bool opened_by_dialog = false;

namespace {

QString parentFolder(const QString &folder) { return QFileInfo(folder).absolutePath(); }

void hideCurrentViewers()
{
    for (QWidget *v : {static_cast<QWidget *>(current_plain_viewer), static_cast<QWidget *>(current_rich_viewer),
                       static_cast<QWidget *>(current_image_pane)}) {
        if (v)
            v->hide();
    }
    current_plain_viewer = nullptr;
    current_rich_viewer = nullptr;
    current_image_pane = nullptr;
    SwitchKindButtons(nullptr);
}

void showWarning(Txt message)
{
    notice_window->ShowNotice(tx(message), tx(Txt::warning_title), 1, QString(), 0);
}

} // namespace

bool SavePendingChanges()
{
    CommitTreeEditor();
    // The viewers go with the nodes of the collection: an edit not yet written would be lost.
    // The tree is written once, after the data saves that may name files in it.
    const bool dataSaved = !collection_state().data_changed || SaveSelectedNodeData(false);
    return WriteTreeFileIfChanged() && dataSaved;
}

bool ConfirmDropUnsaved() { return dialogs().confirm(tx(Txt::ask_close_unsaved)); }

bool SaveBeforeLeaving() { return SavePendingChanges() || ConfirmDropUnsaved(); }

namespace {

// OpenCollection once what was pending is saved or given up.
void loadCollection(const QString &folder, const QString &displayName)
{
    CollectionState &s = collection_state();
    s.current_collection_path = QDir::cleanPath(folder);
    hideCurrentViewers();
    s.current_data_kind.clear();
    s.data_changed = false;
    s.unkept_damaged_files.clear();

    CollectionTree *tree = EnsureTreeView();
    tree->selectionChanging = ShowNodeData;
    tree->editTree = EditTree;
    // The selection of the old tree goes first, so that no handler sees nodes being replaced.
    const QSignalBlocker quiet(tree->selectionModel());
    tree->setCurrentIndex(QModelIndex());
    collection_model().clear();
    list_panel->hide();

    const QString path = s.treeFilePath();
    if (QFileInfo::exists(path)) {
        const CollectionModel::LoadResult result = collection_model().loadFile(path);
        if (result.fileError)
            ShowFileError(result.fileError, path);
        else if (!result.ok())
            KeepDamagedFile(path, result.errorText(), Txt::tree_file_kept);
    }
    s.tree_changed = false;

    const bool showPath = opened_by_dialog || !settings().yes_spis || displayName.isEmpty();
    main_window->setWindowTitle(showPath ? s.current_collection_path : displayName);
    opened_by_dialog = false;
}

} // namespace

bool OpenCollection(const QString &folder, const QString &displayName)
{
    // Everything pending goes into the collection it belongs to, before the path moves on.
    if (!SaveBeforeLeaving()) {
        opened_by_dialog = false;
        return false;
    }
    loadCollection(folder, displayName);
    return true;
}

void OpenCollectionCommand()
{
    CollectionState &s = collection_state();
    const QString folder = dialogs().folder(tx(Txt::choose_collection_title), start_folder);
    if (folder.isEmpty())
        return;
    if (!CollectionFolder::isCollection(folder, s.tree_file_name)) {
        showWarning(Txt::not_collection);
        return;
    }
    opened_by_dialog = true;
    if (OpenCollection(folder))
        start_folder = parentFolder(s.current_collection_path);
}

void SaveCollectionCommand(bool saveAs)
{
    CollectionState &s = collection_state();
    CommitTreeEditor();
    if (!tree_view || collection_model().isEmpty())
        return;
    const QString oldPath = s.current_collection_path;
    const QString oldName = s.tree_file_name;
    const bool moves = saveAs || s.tree_file_name.isEmpty();
    if (moves) {
        const QString file = dialogs().saveFile(tx(Txt::save_collection_title),
                                                QStringLiteral("Текстовые файлы|*.txt|Все файлы|*.*"),
                                                settings().path_data, QStringLiteral("*.txt"));
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        s.current_collection_path = QDir::cleanPath(info.absolutePath());
        s.setTreeFileName(info.fileName());
    }
    QDir().mkpath(CollectionFolder::resPath(s.current_collection_path));
    if (WriteTreeFile()) {
        if (moves)
            main_window->setWindowTitle(s.current_collection_path);
    } else if (moves) {
        // The collection stays where it is, as the title says.
        s.current_collection_path = oldPath;
        s.setTreeFileName(oldName);
    }
}

void NewCollectionCommand()
{
    CollectionState &s = collection_state();
    if (!s.current_collection_path.isEmpty())
        start_folder = parentFolder(s.current_collection_path);
    else if (start_folder.isEmpty())
        start_folder = settings().path_data;

    const QString group = dialogs().folder(tx(Txt::choose_group_title), start_folder);
    if (!group.isEmpty()) {
        if (QFileInfo(QDir(group).filePath(CollectionFolder::resFolderName())).isDir()) {
            dialogs().message(tx(Txt::not_group_folder));
            return;
        }
        start_folder = QDir::cleanPath(group);
    } else {
        start_folder = settings().path_data;
    }

    const auto name = dialogs().inputQuery(tx(Txt::new_collection_title), tx(Txt::new_collection_prompt),
                                           tx(Txt::new_collection_default));
    if (!name || name->isEmpty() || *name == tx(Txt::new_collection_default))
        return;

    const QString folder = QDir(start_folder).filePath(*name);
    if (QFileInfo(CollectionFolder::resPath(folder)).isDir()) {
        showWarning(Txt::collection_exists);
        return;
    }
    // Before anything is made: a user who stays to save elsewhere gets no empty collection.
    if (!SaveBeforeLeaving())
        return;
    if (!QDir().mkpath(CollectionFolder::resPath(folder))) {
        dialogs().message(tx(Txt::folder_create_error));
        return;
    }
    const QString treeFile = CollectionFolder::treeFilePath(folder, s.tree_file_name);
    if (!QFileInfo::exists(treeFile)) {
        if (const int code = WriteFileWhole(treeFile, QByteArray())) {
            ShowFileError(code, treeFile);
            return;
        }
    }
    loadCollection(folder, QString());
}

void ExitCommand()
{
    // Closing writes the tree, and asks when that fails.
    main_window->close();
}

void ReturnToCollectionList()
{
    if (CollectionTree *tree = collectionTree()) {
        if (!SaveBeforeLeaving())
            return;
        {
            const QSignalBlocker quiet(tree->selectionModel());
            tree->setCurrentIndex(QModelIndex());
        }
        collection_model().clear();
        // What could not be saved went with the tree, as the user chose.
        collection_state().data_changed = false;
        collection_state().tree_changed = false;
        tree->hide();
        tree_view = nullptr;
        tree->deleteLater();
        // The last viewer stays visible, but no command acts on it without the tree.
        SwitchKindButtons(nullptr);
    }
    list_panel->clearChoice();
    list_panel->show();
}
