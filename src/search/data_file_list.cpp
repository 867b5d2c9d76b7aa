#include "search/data_file_list.h"

#include "model/collection_folder.h"
#include "model/sync_tool_files.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool nameBefore(const QString &a, const QString &b)
{
    // Names equal but for case still get a fixed order.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// The names of the regular files in folder (and of links to them), hidden ones too. The kind the
// folder listing gives spares a look at each file; only a link or an unknown kind is looked up.
// error is the file error code when the folder exists and can't be listed, else 0.
QStringList regularFileNames(const QString &folder, int *error)
{
    QStringList names;
    *error = 0;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir) {
        // A collection may have no Res at all; one that is a file holds nothing we can search.
        if (errno == ENOTDIR) {
            *error = FileError::NotRegular;
        } else if (errno != ENOENT) {
            const FileError::Code code = fileErrorCodeFromErrno(errno);
            *error = code ? code : FileError::ReadFailed;
        }
        return names;
    }
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (!regular)
            continue;
        // A half-received file, a second version and a half-written save are not the node's data.
        const QString name = QFile::decodeName(entry->d_name);
        if (!isSyncToolFile(name) && !isConflictCopy(name) && !isSaveLeftover(name))
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

std::vector<DataFileEntry> buildDataFileList(const std::vector<SearchCollection> &collections,
                                             std::vector<SearchSkip> *skips)
{
    std::vector<DataFileEntry> list;
    for (size_t i = 0; i < collections.size(); ++i) {
        if (collections[i].folder.isEmpty())
            continue; // it would name the current folder
        const QString res = CollectionFolder::resPath(collections[i].folder);
        int error = 0;
        QStringList names = regularFileNames(res, &error);
        if (error && skips)
            skips->push_back(SearchSkip{SearchSkip::What::DataFolder, res, error, 0, {}});
        std::sort(names.begin(), names.end(), nameBefore);
        const QString prefix = res + QLatin1Char('/');
        for (const QString &name : names)
            list.push_back(DataFileEntry{prefix + name, qsizetype(i)});
    }
    return list;
}
