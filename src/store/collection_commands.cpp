#include "store/collection_commands.h"

#include "controls/notice_window.h"
#include "formats/settings_file.h"
#include "model/collection_folder.h"
#include "model/collection_list_model.h"
#include "model/file_error_text.h"
#include "model/tree_node.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "store/collection_tree.h"
#include "store/data_file_copies.h"
#include "store/document_reports.h"
#include "store/node_data_store.h"
#include "store/workspace.h"
#include "texts/file_filter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <vector>

namespace {
QString parentFolder(const QString &folder) { return QFileInfo(folder).absolutePath(); }

// A collection named by its folder: the folder's own name, or the whole path for a root.
QString folderName(const QString &folder)
{
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? folder : name;
}

// The key of a collection: its folder with links resolved, so that every way to it is one.
QString memoryKey(const CollectionDocument &document)
{
    return document.resolvedFolder().isEmpty() ? document.folder() : document.resolvedFolder();
}
} // namespace

CollectionCommands::CollectionCommands(Workspace &workspace, NodeDataStore &nodeData, DocumentReports &reports,
                                       const SettingsFile &settings, Dialogs &dialogs, NoticeWindow &notice,
                                       QObject *parent)
    : QObject(parent),
      m_workspace(workspace),
      m_nodeData(nodeData),
      m_reports(reports),
      m_settings(settings),
      m_dialogs(dialogs),
      m_notice(notice),
      m_treeMemory(programFilePath(QStringLiteral("TreeView.json")))
{
}

void CollectionCommands::rememberTreeView()
{
    if (const CollectionTree *tree = m_workspace.tree(); tree && !m_workspace.document().folder().isEmpty())
        m_treeMemory.remember(memoryKey(m_workspace.document()), *tree, m_workspace.model());
}

void CollectionCommands::showWarning(Txt message)
{
    m_notice.showNotice(tx(message), tx(Txt::warning_title), true, QString(), false);
}

bool CollectionCommands::confirmDropUnsaved() { return m_dialogs.confirm(tx(Txt::ask_close_unsaved)); }

bool CollectionCommands::saveBeforeLeaving()
{
    return m_nodeData.savePendingChanges() || confirmDropUnsaved();
}

// openCollection once what was pending is saved or given up.
void CollectionCommands::loadCollection(const QString &folder, const QString &displayName)
{
    CollectionDocument &document = m_workspace.document();
    rememberTreeView();
    document.open(folder);
    CollectionFolder::removeSaveLeftovers(document.folder(), document.resolvedFolder());
    m_workspace.hideCurrentViewers();

    CollectionTree *tree = m_workspace.ensureTree();
    // The selection of the old tree goes first, so that no handler sees nodes being replaced.
    QSignalBlocker quiet(tree->selectionModel());
    tree->setCurrentIndex(QModelIndex());
    document.clearTree();
    emit treeShown();

    const QString path = document.treeFilePath();
    if (QFileInfo::exists(path)) {
        const CollectionModel::LoadResult result = document.readTree();
        const QString shown = QDir::toNativeSeparators(path);
        if (!result.readWhole()) {
            // What was not read would be lost at the first rewrite: the file is never written over.
            const QString why = result.fileError
                ? fileErrorText(result.fileError) + QLatin1Char('\n') + tx(Txt::file_error_file) + shown
                : result.errorText();
            m_dialogs.message(why + QLatin1Char('\n') + tx(Txt::tree_read_only).arg(shown));
        } else if (!result.ok()) {
            m_reports.keepDamagedFile(path, result.errorText(), Txt::tree_file_kept);
        }
    }

    // The window names the collection: as the collection list calls it, or by its folder.
    const bool listName = !m_openedByDialog && m_settings.yes_spis && !displayName.isEmpty();
    document.setTitle(listName ? displayName : folderName(document.folder()));
    m_openedByDialog = false;

    // The node the user was on is shown as on any choice of node.
    quiet.unblock();
    m_treeMemory.restore(memoryKey(document), *tree, m_workspace.model());
}

bool CollectionCommands::openCollection(const QString &folder, const QString &displayName)
{
    // Everything pending goes into the collection it belongs to, before the path moves on.
    if (!saveBeforeLeaving()) {
        // The flag serves one opening. Left set, it would make the next collection opened from the
        // list show its path as the title.
        m_openedByDialog = false;
        return false;
    }
    loadCollection(folder, displayName);
    return true;
}

void CollectionCommands::openCollectionCommand()
{
    const CollectionDocument &document = m_workspace.document();
    const QString folder = m_dialogs.folder(tx(Txt::choose_collection_title), m_startFolder);
    if (folder.isEmpty())
        return;
    if (!CollectionFolder::isCollection(folder, document.treeFileName())) {
        showWarning(Txt::not_collection);
        return;
    }
    m_openedByDialog = true;
    if (openCollection(folder))
        m_startFolder = parentFolder(document.folder());
}

void CollectionCommands::saveCollectionCommand(bool saveAs)
{
    CollectionDocument &document = m_workspace.document();
    m_workspace.commitTreeEditor();
    if (!m_workspace.tree() || m_workspace.model().isEmpty())
        return;
    const QString oldPath = document.folder();
    const QString oldName = document.treeFileName();
    const QString oldResolved = document.resolvedFolder();
    const bool moves = saveAs || document.treeFileName().isEmpty();
    if (moves) {
        const QString file = m_dialogs.saveFile(tx(Txt::save_collection_title),
                                                            fileFilter(Txt::filter_text_files, QStringLiteral("*.txt")),
                                                            m_settings.path_data, QStringLiteral("*.txt"));
        if (file.isEmpty())
            return;
        const QFileInfo info(file);
        // Resolved once the folder exists, as it is when a collection opens.
        QDir().mkpath(CollectionFolder::resPath(info.absolutePath()));
        document.moveTo(info.absolutePath(), info.fileName());
    }
    QDir().mkpath(CollectionFolder::resPath(document.folder()));
    // In another folder the nodes would find no data: the files the tree names go first, and the
    // tree file only once they are all there. Under another name in the same folder they are
    // there already. Onto a file not read whole the tree goes nowhere (writeTreeFile).
    const bool elsewhere = moves && document.resolvedFolder() != oldResolved;
    std::vector<DataFileCopies::Copy> copies;
    bool saved = !elsewhere
        || (planDataCopies(oldPath, &copies)
            && DataFileCopies::copyAll(document, m_reports, m_workspace.dataArea(), copies));
    if (saved && !(saved = m_reports.writeTreeFile()))
        DataFileCopies::removeAll(document, copies);
    if (saved) {
        if (moves)
            document.setTitle(folderName(document.folder()));
    } else if (moves) {
        // The collection stays where it is, as the title says.
        document.moveTo(oldPath, oldName);
    }
}

bool CollectionCommands::planDataCopies(const QString &fromFolder, std::vector<DataFileCopies::Copy> *copies)
{
    // Every name is checked before anything is written: a refused save leaves nothing behind.
    std::vector<const TreeNode *> pending;
    const CollectionModel &model = m_workspace.model();
    for (int i = model.sectionCount() - 1; i >= 0; --i)
        pending.push_back(model.section(i));
    QSet<QString> planned;
    while (!pending.empty()) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
        if (!node->hasData())
            continue;
        const QString from = CollectionFolder::dataFilePath(fromFolder, node->data()->data_ref);
        // A link goes with its node only, as in a delete.
        if (from.isEmpty() || !QFileInfo(from).isFile() || CollectionFolder::isLink(from))
            continue;
        const QString to = m_workspace.document().dataFilePath(node, CollectionDocument::FileUse::Change);
        if (to.isEmpty()) {
            m_reports.showNotChanged(CollectionFolder::dataFilePath(m_workspace.document().folder(),
                                                                      node->data()->data_ref));
            return false;
        }
        // Two nodes that name one file take one copy.
        if (planned.contains(to))
            continue;
        const QFileInfo there(to);
        if (there.exists() || there.isSymLink()) {
            // The same bytes under the same name are this collection's already; other bytes are
            // another collection's, never written over.
            if (there.canonicalFilePath() == QFileInfo(from).canonicalFilePath())
                continue;
            QByteArray a, b;
            if (!there.isSymLink() && there.size() == QFileInfo(from).size() && readFileWhole(from, &a) == 0
                && readFileWhole(to, &b) == 0 && a == b)
                continue;
            m_dialogs.message(tx(Txt::save_as_data_clash) + QDir::toNativeSeparators(to));
            return false;
        }
        planned.insert(to);
        copies->push_back({from, to});
    }
    return true;
}

void CollectionCommands::newCollectionCommand()
{
    const CollectionDocument &document = m_workspace.document();
    Dialogs &dialogs = m_dialogs;
    const QString dataFolder = m_settings.path_data;
    if (!document.folder().isEmpty())
        m_startFolder = parentFolder(document.folder());
    else if (m_startFolder.isEmpty())
        m_startFolder = dataFolder;

    const QString group = dialogs.folder(tx(Txt::choose_group_title), m_startFolder);
    if (!group.isEmpty()) {
        if (QFileInfo(QDir(group).filePath(CollectionFolder::resFolderName())).isDir()) {
            dialogs.message(tx(Txt::not_group_folder));
            return;
        }
        m_startFolder = QDir::cleanPath(group);
    } else {
        m_startFolder = dataFolder;
    }

    const auto name = dialogs.inputQuery(tx(Txt::new_collection_title), tx(Txt::new_collection_prompt),
                                         tx(Txt::new_collection_default));
    if (!name || name->isEmpty() || *name == tx(Txt::new_collection_default))
        return;

    const QString folder = QDir(m_startFolder).filePath(*name);
    if (QFileInfo(CollectionFolder::resPath(folder)).isDir()) {
        showWarning(Txt::collection_exists);
        return;
    }
    // Before anything is made: a user who stays to save elsewhere gets no empty collection.
    if (!saveBeforeLeaving())
        return;
    if (!QDir().mkpath(CollectionFolder::resPath(folder))) {
        dialogs.message(tx(Txt::folder_create_error));
        return;
    }
    const QString treeFile = CollectionFolder::treeFilePath(folder, document.treeFileName());
    if (!QFileInfo::exists(treeFile)) {
        if (const FileError::Code code = writeFileWhole(treeFile, QByteArray())) {
            m_reports.showFileError(code, treeFile);
            return;
        }
    }
    // A collection made is one the user will look for in the list; it stands under the name of
    // the folder it was made in, as the group dialog named it.
    listNewCollection(folder, folderName(m_startFolder));
    loadCollection(folder, QString());
}

void CollectionCommands::listNewCollection(const QString &folder, const QString &group)
{
    if (!m_list)
        return;
    // The file as it is now, whether or not the panel read it.
    m_list->load();
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (QDir::cleanPath(m_list->entry(row).folder) == QDir::cleanPath(folder))
            return;
    }
    const QString inGroup = m_settings.yes_group ? group : QString();
    if (m_list->add({inGroup, folderName(folder), folder}) == CollectionListModel::Edit::NotWritten)
        m_reports.showFileError(m_list->errorCode(), m_list->path());
}

void CollectionCommands::returnToCollectionList()
{
    if (m_workspace.tree()) {
        if (!saveBeforeLeaving())
            return;
        rememberTreeView();
        m_workspace.dropTree();
        // What could not be saved went with the tree, as the user chose.
        m_workspace.document().discardChanges();
        // The last viewer stays visible, but no command acts on it without the tree.
        m_workspace.announceShown(nullptr);
    }
    emit collectionListRequested();
}
