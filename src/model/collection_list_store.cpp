/*
 * Reads the list file into memory and writes it back whole, guarding against two kinds of loss. A
 * failed read is remembered and blocks writing, and a record of the bytes last read or written
 * lets a write notice that the file was changed by someone else. Both are set anew by each load.
 */
#include "model/collection_list_store.h"

#include "model/document/file_replace.h"
#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QFileInfo>
#include <utility>

CollectionListStore::CollectionListStore(QString path)
    : m_path(std::move(path))
{
}

QString CollectionListStore::defaultPath()
{
    return programFilePath(QStringLiteral("SpisS.txt"));
}

CollectionListStore::LoadResult CollectionListStore::load()
{
    return read(true);
}

CollectionListStore::LoadResult CollectionListStore::loadWithoutCreating()
{
    return read(false);
}

CollectionListStore::LoadResult CollectionListStore::read(bool createMissing)
{
    // Cleared before anything can fail, so a failed read leaves an empty list, and a new load
    // lifts the block of an earlier one.
    m_list = CollectionListFile();
    m_readErrorCode = FileError::None;
    m_record.reset();
    // A dangling link counts as present: writing would replace the link, not create its target.
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) {
        m_errorCode = createMissing ? writeFileWhole(m_path, QByteArray()) : FileError::NotFound;
        // A record is kept only if the empty file was really written. The result stays Missing
        // either way.
        if (createMissing && m_errorCode == 0)
            m_record = FileRecord::of(m_path, QByteArray());
        return LoadResult::Missing;
    }
    QByteArray bytes;
    m_errorCode = readFileWhole(m_path, &bytes);
    if (m_errorCode != 0) {
        m_readErrorCode = m_errorCode;
        return LoadResult::Unreadable;
    }
    m_record = FileRecord::of(m_path, bytes);
    m_list = CollectionListFile::fromBytes(bytes);
    return LoadResult::Loaded;
}

int CollectionListStore::save()
{
    return write(m_list);
}

int CollectionListStore::write(const CollectionListFile &list)
{
    // The list in memory is empty after a failed read; writing it would wipe out the file that
    // could not be read.
    if (m_readErrorCode != 0) {
        m_errorCode = m_readErrorCode;
        return m_errorCode;
    }
    const QByteArray bytes = list.toBytes();
    const FileReplace replace = replaceUnlessChanged(m_path, m_record, bytes);
    m_conflictCopy = replace.conflictCopy;
    // A file error comes first; without one, a file that was not replaced means that it had
    // changed outside.
    m_errorCode = replace.fileError ? replace.fileError : replace.replaced() ? FileError::None : FileError::ChangedOutside;
    // After a conflict the old record stays, so the next write is still compared with what this
    // store last knew.
    if (replace.replaced())
        m_record = FileRecord::of(m_path, bytes);
    return m_errorCode;
}

FileError::Code CollectionListStore::errorCode() const
{
    return m_errorCode;
}

QString CollectionListStore::path() const
{
    return m_path;
}

CollectionListFile &CollectionListStore::list()
{
    return m_list;
}

const CollectionListFile &CollectionListStore::list() const
{
    return m_list;
}
