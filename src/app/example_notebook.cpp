#include "app/example_notebook.h"

#include "formats/settings_file.h"
#include "model/collection_list_model.h"
#include "model/collection_model.h"
#include "platform/data_files.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {
const QString kExampleName = QStringLiteral("Пример");
} // namespace

ExampleNotebook::ExampleNotebook(Workspace &workspace, CollectionCommands &collections, CollectionListModel &list)
    : m_workspace(workspace), m_collections(collections), m_list(list), m_source(installedFolder())
{
}

bool ExampleNotebook::isFirstStart(const QString &programFolder)
{
    const QDir folder(programFolder);
    return !folder.exists(QStringLiteral("Sett")) && !folder.exists(QStringLiteral("SpisS.txt"));
}

QString ExampleNotebook::installedFolder()
{
    for (const QString &folder : dataFolders()) {
        const QString example = QDir(folder).filePath(QStringLiteral("examples/") + kExampleName);
        if (QFileInfo(example).isDir())
            return example;
    }
    return QString();
}

bool ExampleNotebook::copyInto(const QString &target) const
{
    // Each file is written whole by the program itself, owned by the user and writable, whatever
    // the installed files' modes are.
    const QDir source(m_source);
    QDirIterator files(m_source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = QDir(target).filePath(source.relativeFilePath(from));
        QByteArray bytes;
        int code = readFileWhole(from, &bytes);
        if (code) {
            m_workspace.showFileError(code, from);
            return false;
        }
        if (!QDir().mkpath(QFileInfo(to).path()) || (code = writeFileWhole(to, bytes))) {
            m_workspace.showFileError(code ? code : 3, to);
            return false;
        }
    }
    return true;
}

QString ExampleNotebook::openFreshCopy()
{
    if (m_source.isEmpty() || !QFileInfo(m_source).isDir()) {
        m_workspace.dialogs().message(tx(Txt::example_missing) + dataFolders().join(QStringLiteral(", ")));
        return QString();
    }
    // What is pending stays with the collection it belongs to, before anything is copied.
    if (!m_collections.saveBeforeLeaving())
        return QString();
    const QDir data(m_workspace.settings().path_data);
    QString target = data.filePath(kExampleName);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = data.filePath(kExampleName + QLatin1Char(' ') + QString::number(n));
    if (!copyInto(target) || !m_collections.openCollection(target))
        return QString();
    // The whole tree in view and the first note on screen, so the example reads at once.
    if (CollectionTree *tree = m_workspace.tree()) {
        tree->expandAll();
        const CollectionModel &model = m_workspace.model();
        if (const TreeNode *first = model.nodeFromIndex(model.index(0, 0, model.index(0, 0))))
            tree->selectNode(first);
    }
    return target;
}

QString ExampleNotebook::openOnFirstStart()
{
    // A program without its data files starts empty, as it would without the example.
    if (m_source.isEmpty())
        return QString();
    const QString folder = openFreshCopy();
    if (folder.isEmpty())
        return folder;
    m_list.load();
    if (m_list.add({QString(), QFileInfo(folder).fileName(), folder}) == CollectionListModel::Edit::NotWritten)
        m_workspace.showFileError(m_list.errorCode(), m_list.path());
    return folder;
}
