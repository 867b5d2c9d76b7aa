#include "model/collection_list_store.h"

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
    m_list = CollectionListFile();
    m_readErrorCode = 0;
    // A dangling link counts as present: writing would replace the link, not create its target.
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) {
        m_errorCode = createMissing ? writeFileWhole(m_path, QByteArray()) : FileError::NotFound;
        return LoadResult::Missing;
    }
    QByteArray bytes;
    m_errorCode = readFileWhole(m_path, &bytes);
    if (m_errorCode != 0) {
        m_readErrorCode = m_errorCode;
        return LoadResult::Unreadable;
    }
    m_list = CollectionListFile::fromBytes(bytes);
    return LoadResult::Loaded;
}

int CollectionListStore::save()
{
    return write(m_list);
}

int CollectionListStore::write(const CollectionListFile &list)
{
    if (m_readErrorCode != 0) {
        m_errorCode = m_readErrorCode;
        return m_errorCode;
    }
    m_errorCode = writeFileWhole(m_path, list.toBytes());
    return m_errorCode;
}

int CollectionListStore::errorCode() const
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
