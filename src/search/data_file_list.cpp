#include "search/data_file_list.h"

#include "model/collection_folder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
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
QStringList regularFileNames(const QString &folder)
{
    QStringList names;
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace

std::vector<DataFileEntry> buildDataFileList(const std::vector<SearchCollection> &collections, int threads)
{
    std::vector<std::vector<DataFileEntry>> lists(collections.size());
    auto listCollection = [&](size_t i) {
        if (collections[i].folder.isEmpty())
            return; // it would name the current folder
        const QString res = CollectionFolder::resPath(collections[i].folder);
        QStringList names = regularFileNames(res);
        std::sort(names.begin(), names.end(), nameBefore);
        const QString prefix = res + QLatin1Char('/');
        lists[i].reserve(size_t(names.size()));
        for (const QString &name : names)
            lists[i].push_back(DataFileEntry{prefix + name, qsizetype(i)});
    };
    // Folders are listed side by side: the reading threads wait for the whole list.
    std::atomic<size_t> next{0};
    auto listSome = [&] {
        for (size_t i = next++; i < collections.size(); i = next++)
            listCollection(i);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(size_t(std::max(threads, 1)), std::max<size_t>(collections.size(), 1));
    for (size_t t = 1; t < wanted; ++t)
        helpers.emplace_back(listSome);
    listSome();
    for (std::thread &t : helpers)
        t.join();

    std::vector<DataFileEntry> list;
    size_t total = 0;
    for (const std::vector<DataFileEntry> &l : lists)
        total += l.size();
    list.reserve(total);
    for (std::vector<DataFileEntry> &l : lists)
        std::move(l.begin(), l.end(), std::back_inserter(list));
    return list;
}
