/*
 * Reads a collection's tree file into a flat list of lines and works out from it which lines to
 * export and how they hang together. Lines refer to their parents by index, and a parent lies
 * before its children, which the subtree walk depends on.
 */
#include "exchange/export_source.h"

#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>

// Covers the whole tree even when root is set; the lists are indexed by line number and keep the
// file's order.
std::vector<std::vector<int>> ExportSource::children() const
{
    std::vector<std::vector<int>> out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].parent >= 0)
            out[size_t(lines[i].parent)].push_back(int(i));
    }
    return out;
}

std::vector<int> ExportSource::tops() const
{
    if (root >= 0)
        return {root};
    std::vector<int> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].parent < 0)
            out.push_back(int(i));
    }
    return out;
}

std::vector<int> ExportSource::exported() const
{
    if (root < 0) {
        std::vector<int> all(lines.size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        return all;
    }
    // A subtree is the root and the lines after it that lie deeper.
    std::vector<int> out{root};
    for (size_t i = size_t(root) + 1; i < lines.size(); ++i) {
        int p = lines[i].parent;
        while (p > root)
            p = lines[size_t(p)].parent;
        if (p != root)
            break;
        out.push_back(int(i));
    }
    return out;
}

QString ExportSource::path(int line) const
{
    QStringList parts;
    for (int i = line; i >= 0; i = lines[size_t(i)].parent)
        parts.prepend(lines[size_t(i)].caption);
    return parts.join(QLatin1Char('/'));
}

ExportSource readExportSource(const QString &folder, const QString &treeFileName, ExchangeError *error,
                              QString *damage)
{
    ExportSource source;
    source.folder = folder;
    // The absolute, cleaned path gives a name even for "." or a path that ends in a slash.
    source.title = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).fileName();
    if (!CollectionFolder::isCollection(folder, treeFileName)) {
        *error = {ExchangeError::Kind::NotCollection, folder, {}};
        return source;
    }
    const QString path = CollectionFolder::treeFilePath(folder, treeFileName);
    QByteArray bytes;
    if (const FileError::Code code = readFileWhole(path, &bytes)) {
        *error = {ExchangeError::Kind::SourceUnreadable, path, {}, code};
        return source;
    }
    TreeFile::Content content = TreeFile::read(bytes, CollectionModel::kDepthLimit);
    if (content.damaged())
        *damage = content.errorText();
    source.lines = std::move(content.lines);
    return source;
}
