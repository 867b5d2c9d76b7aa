#include "app/example_notebook.h"

#include "formats/settings_file.h"
#include "model/collection_model.h"
#include "platform/data_files.h"
#include "platform/dialogs.h"
#include "platform/file_error.h"
#include "platform/mapped_file.h"
#include "platform/safe_file.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/document_reports.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The copy is made in a hidden folder of the data folder, named with this mark and six random
// characters, and renamed into place when complete: a start killed midway leaves no half example
// under the example's name, only a folder that the next copy removes.
const QLatin1StringView kUnfinishedMark(".pramo-example-");
constexpr int kRandomLength = 6;

bool isUnfinishedCopy(const QString &name)
{
    if (!name.startsWith(kUnfinishedMark) || name.size() != kUnfinishedMark.size() + kRandomLength)
        return false;
    for (qsizetype i = kUnfinishedMark.size(); i < name.size(); ++i) {
        if (name.at(i).unicode() > 127 || !name.at(i).isLetterOrNumber())
            return false;
    }
    return true;
}

// Folders of ours only, never a link: what lies below one went there from the example.
void removeUnfinishedCopies(const QString &dataFolder)
{
    const QFileInfoList found =
        QDir(dataFolder).entryInfoList({kUnfinishedMark + QLatin1Char('*')},
                                       QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : found) {
        if (isUnfinishedCopy(info.fileName()) && info.ownerId() == ::getuid())
            QDir(info.filePath()).removeRecursively();
    }
}

// A new hidden folder for the copy, with the mode any new folder gets; empty when none could be
// made, with the file error code in code.
QString makeUnfinishedFolder(const QString &dataFolder, FileError::Code *code)
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = kUnfinishedMark;
        for (int i = 0; i < kRandomLength; ++i)
            name += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))]);
        const QString path = QDir(dataFolder).filePath(name);
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return path;
        if (errno != EEXIST)
            break;
    }
    *code = fileErrorCodeFromErrno(errno, FileError::AccessDenied);
    return QString();
}

// Expands the nodes among the first rows of the whole tree, as many as the view can show: those
// rows are then the ones expanding every node shows there, and a big tree is not laid out whole
// for rows nobody sees. The rows are counted high: a row is at least a line of text or an icon.
void expandWhatIsShown(CollectionTree &tree, const CollectionModel &model)
{
    const int rowHeight = std::max({1, tree.fontMetrics().height(), tree.iconSize().height()});
    int rows = tree.viewport()->height() / rowHeight + 1;
    std::vector<const TreeNode *> pending;
    for (int i = model.sectionCount() - 1; i >= 0; --i)
        pending.push_back(model.section(i));
    for (; rows > 0 && !pending.empty(); --rows) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        if (node->childCount() == 0)
            continue;
        tree.expand(model.indexFromNode(node));
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.push_back(node->child(i));
    }
}

} // namespace

ExampleNotebook::ExampleNotebook(Workspace &workspace, CollectionCommands &collections, DocumentReports &reports,
                                 const SettingsFile &settings, Dialogs &dialogs)
    : m_workspace(workspace),
      m_collections(collections),
      m_reports(reports),
      m_settings(settings),
      m_dialogs(dialogs),
      m_source(installedFolder())
{
}

bool ExampleNotebook::isFirstStart(const QString &programFolder)
{
    const QDir folder(programFolder);
    return !folder.exists(QStringLiteral("Sett")) && !folder.exists(QStringLiteral("SpisS.txt"));
}

QString ExampleNotebook::installedFolder() { return installedFolder(dataFolders()); }

QString ExampleNotebook::installedFolder(const QStringList &folders)
{
    // The example in the interface's language, else the built-in one.
    QStringList names{tx(Txt::example_folder), texts::defaultText(Txt::example_folder)};
    names.removeDuplicates();
    for (const QString &name : names) {
        if (name.isEmpty() || QFileInfo(name).fileName() != name || name == QLatin1String(".."))
            continue;
        for (const QString &folder : folders) {
            const QString example = QDir(folder).filePath(QStringLiteral("examples/") + name);
            if (QFileInfo(example).isDir())
                return example;
        }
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
        // Mapped, not read: the bytes go from the file's pages straight into the copy's.
        MappedFile mapped;
        FileError::Code code = mapped.open(from, kReadWholeLimit);
        if (code) {
            m_reports.showFileError(code, from);
            return false;
        }
        if (!QDir().mkpath(QFileInfo(to).path()) || (code = writeFileWhole(to, mapped.bytes()))) {
            m_reports.showFileError(code ? code : FileError::PathNotFound, to);
            return false;
        }
        // Shortened while it was copied: what was written is not the file.
        if (mapped.wasCutShort()) {
            m_reports.showFileError(FileError::ReadFailed, from);
            return false;
        }
    }
    return true;
}

QString ExampleNotebook::copyIntoPlace() const
{
    const QString dataFolder = m_settings.path_data;
    if (!QDir().mkpath(dataFolder)) {
        m_reports.showFileError(FileError::PathNotFound, dataFolder);
        return QString();
    }
    removeUnfinishedCopies(dataFolder);
    FileError::Code code = FileError::None;
    const QString unfinished = makeUnfinishedFolder(dataFolder, &code);
    if (unfinished.isEmpty()) {
        m_reports.showFileError(code, dataFolder);
        return QString();
    }
    if (!copyInto(unfinished)) {
        QDir(unfinished).removeRecursively();
        return QString();
    }
    // The copy takes the example's own name: "Пример", "Example".
    const QString name = QFileInfo(QDir::cleanPath(m_source)).fileName();
    const QDir data(dataFolder);
    QString target = data.filePath(name);
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = data.filePath(name + QLatin1Char(' ') + QString::number(n));
    if ((code = moveIntoPlace(unfinished, target))) {
        m_reports.showFileError(code, target);
        QDir(unfinished).removeRecursively();
        return QString();
    }
    return target;
}

QString ExampleNotebook::copyAndOpen()
{
    if (m_source.isEmpty() || !QFileInfo(m_source).isDir()) {
        m_dialogs.message(tx(Txt::example_missing) + dataFolders().join(QStringLiteral(", ")));
        return QString();
    }
    // What is pending stays with the collection it belongs to, before anything is copied.
    if (!m_collections.saveBeforeLeaving())
        return QString();
    const QString target = copyIntoPlace();
    if (target.isEmpty())
        return QString();
    // Listed at once, before the opening: the user finds it there again, and a start killed after
    // the copy is then no first start again, which would copy the example a second time.
    m_collections.listNewCollection(target, tx(Txt::example_group));
    if (!m_collections.openCollection(target))
        return QString();
    // The whole tree in view and the first note on screen, so the example reads at once.
    if (CollectionTree *tree = m_workspace.tree()) {
        expandWhatIsShown(*tree, m_workspace.model());
        const CollectionModel &model = m_workspace.model();
        if (const TreeNode *first = model.nodeFromIndex(model.index(0, 0, model.index(0, 0))))
            tree->selectNode(first);
    }
    return target;
}

QString ExampleNotebook::openFreshCopy() { return copyAndOpen(); }

QString ExampleNotebook::openOnFirstStart()
{
    // A program without its data files starts empty, as it would without the example.
    if (m_source.isEmpty())
        return QString();
    return copyAndOpen();
}
