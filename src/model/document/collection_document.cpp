#include "model/document/collection_document.h"

#include "model/collection_folder.h"
#include "model/document/document_command.h"
#include "model/tree_node.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>

CollectionDocument::CollectionDocument(QObject *parent)
    : QObject(parent), m_treeFileName(CollectionFolder::defaultTreeFileName())
{
    // The steps hold nodes of the model: they go with them.
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_undoStack.clear(); });
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, &CollectionDocument::announceModified);
}

CollectionDocument::~CollectionDocument()
{
    // The steps may hold nodes and widgets of the open collection; they go first.
    m_undoStack.clear();
}

void CollectionDocument::push(DocumentCommand *command)
{
    command->m_edits = &m_edits;
    m_undoStack.push(command);
}
void CollectionDocument::undo() { m_undoStack.undo(); }
void CollectionDocument::redo() { m_undoStack.redo(); }

QString CollectionDocument::treeFilePath() const { return CollectionFolder::treeFilePath(m_folder, m_treeFileName); }

QString CollectionDocument::resolvedTreeFilePath() const
{
    return m_resolvedFolder.isEmpty() ? QString() : CollectionFolder::treeFilePath(m_resolvedFolder, m_treeFileName);
}

void CollectionDocument::setFolder(const QString &folder)
{
    const QString cleaned = QDir::cleanPath(folder);
    m_resolvedFolder = CollectionFolder::resolvedFolder(cleaned);
    if (cleaned != m_folder) {
        m_folder = cleaned;
        emit folderChanged(m_folder);
    }
    updateReadOnly();
}

void CollectionDocument::open(const QString &folder)
{
    emit aboutToOpen();
    m_unkeptDamagedFiles.clear();
    m_treeNotReadWhole.clear();
    m_fileRecords.clear();
    setFolder(folder);
    setDataPending(false);
}

CollectionModel::LoadResult CollectionDocument::readTree()
{
    const QString path = treeFilePath();
    // Hashed as it is read: a big tree is never held whole for its record.
    FileRecord::Hasher read;
    const CollectionModel::LoadResult result = m_model.loadFile(path, [&read](QByteArrayView piece) { read.add(piece); });
    if (!result.missing && result.fileError == 0)
        m_fileRecords.insert(QDir::cleanPath(path), FileRecord::of(path, read));
    m_treeNotReadWhole = !result.missing && !result.readWhole() ? resolvedTreeFilePath() : QString();
    updateReadOnly();
    // The tree as read, or as it was when the file could not be read, has nothing to save.
    m_undoStack.clear();
    return result;
}

void CollectionDocument::moveTo(const QString &folder, const QString &treeFileName)
{
    m_treeFileName = treeFileName.left(CollectionFolder::kTreeFileNameLimit);
    setFolder(folder);
}

void CollectionDocument::setTreeFileName(const QString &name)
{
    m_treeFileName = name;
    updateReadOnly();
}

bool CollectionDocument::treeReadOnly() const
{
    return !m_treeNotReadWhole.isEmpty() && resolvedTreeFilePath() == m_treeNotReadWhole;
}

void CollectionDocument::updateReadOnly()
{
    const bool readOnly = treeReadOnly();
    if (readOnly == m_model.isReadOnly())
        return;
    m_model.setReadOnly(readOnly);
    emit treeReadOnlyChanged(readOnly);
}

QString CollectionDocument::dataFilePath(const TreeNode *node, FileUse use) const
{
    const QString path = CollectionFolder::dataFilePath(m_folder, node->data()->data_ref);
    if (use == FileUse::Change && !mayChange(path))
        return QString();
    return path;
}

bool CollectionDocument::mayChange(const QString &path) const
{
    return CollectionFolder::mayChange(m_resolvedFolder, path);
}

DamagedCopy CollectionDocument::keepDamagedFile(const QString &path)
{
    const DamagedCopy copy = mayChange(path) ? keepDamagedCopy(path) : DamagedCopy{QString(), FileError::AccessDenied};
    if (copy.kept())
        m_unkeptDamagedFiles.remove(QDir::cleanPath(path));
    else
        m_unkeptDamagedFiles.insert(QDir::cleanPath(path));
    return copy;
}

bool CollectionDocument::mayWriteOver(const QString &path) const
{
    return !m_unkeptDamagedFiles.contains(QDir::cleanPath(path));
}

bool CollectionDocument::isTreeModified() const { return !m_undoStack.isClean(); }

void CollectionDocument::setDataPending(bool pending)
{
    m_dataPending = pending;
    announceModified();
}

CollectionDocument::TreeSave CollectionDocument::saveTree()
{
    TreeSave save;
    const QString path = treeFilePath();
    if (treeReadOnly())
        save.refused = TreeSave::Refused::ReadOnly;
    else if (!mayWriteOver(path))
        save.refused = TreeSave::Refused::DamagedFile;
    else if (!m_model.isEmpty() && !mayChange(path))
        save.refused = TreeSave::Refused::OutsideFolder;
    if (save.refused != TreeSave::Refused::No)
        return save;
    if (m_model.isEmpty())
        return save;
    const FileReplace replace = replaceFile(path, m_model.treeFileBytes());
    save.fileError = replace.fileError;
    save.conflictCopy = replace.conflictCopy;
    save.written = replace.fileError == 0;
    // The tree as it stands is on disk, in its file or in the copy beside it: saving it again
    // would only make one more copy.
    if (save.written)
        m_undoStack.setClean();
    return save;
}

bool CollectionDocument::setDataFileName(TreeNode *node, const QString &fileName)
{
    if (!m_model.setDataFileName(node, fileName))
        return false;
    // No step of the history takes the name back, and none reaches the tree's file again.
    m_undoStack.resetClean();
    return true;
}

void CollectionDocument::discardChanges()
{
    m_undoStack.clear();
    setDataPending(false);
}

void CollectionDocument::clearTree() { m_model.clear(); }

bool CollectionDocument::cut(TreeNode *node) { return m_model.cut(node); }

bool CollectionDocument::pasteInPlace(TreeNode *target)
{
    const TreeNode *cut = m_model.cutNode();
    const bool alreadyLast = cut && cut->parent() == target && cut->row() == target->childCount() - 1;
    if (m_model.pasteOutcome(target) == CollectionModel::PasteResult::Moved && !alreadyLast)
        return false;
    m_model.paste(target);
    return true;
}

void CollectionDocument::recordFile(const QString &path, QByteArrayView bytes)
{
    m_fileRecords.insert(QDir::cleanPath(path), FileRecord::of(path, bytes));
}

void CollectionDocument::forgetFile(const QString &path) { m_fileRecords.remove(QDir::cleanPath(path)); }

std::optional<FileRecord> CollectionDocument::fileRecord(const QString &path) const
{
    const auto it = m_fileRecords.constFind(QDir::cleanPath(path));
    return it == m_fileRecords.cend() ? std::nullopt : std::optional<FileRecord>(*it);
}

FileReplace CollectionDocument::replaceFile(const QString &path, const QByteArray &bytes)
{
    const std::optional<FileRecord> record = fileRecord(path);
    FileReplace replace;
    const QFileInfo info(path);
    if (record && record->heldBy(path)) {
        replace.fileError = writeFileWhole(path, bytes);
    } else if (record && record->describes(bytes) && (info.isSymLink() || (info.isFile() && info.size() > 0))) {
        // What was read, written again, adds nothing: what someone else put there since stays,
        // with no copy of the old bytes beside it. Only here are the bytes hashed, so that the
        // usual save pays no more than a look at the file.
        return replace;
    } else {
        replace = replaceUnlessChanged(path, record, bytes);
    }
    if (replace.replaced())
        recordFile(path, bytes);
    return replace;
}

void CollectionDocument::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged(title);
}

void CollectionDocument::announceModified()
{
    const bool modified = isModified();
    if (modified == m_saidModified)
        return;
    m_saidModified = modified;
    emit modifiedChanged(modified);
}
