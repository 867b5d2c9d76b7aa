/*
 * Gathers a collection's node titles, from the tree on screen or from its file, and picks those
 * holding a text. The two steps are separate, so a caller can count all titles before matching
 * them.
 */
#include "search/search_titles.h"

#include "formats/tree_file.h"
#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "platform/file_error.h"
#include "platform/safe_file.h"
#include "search/search_text.h"

QStringList collectionTitles(const SearchCollection &collection, std::optional<SearchSkip> *skipped)
{
    if (skipped)
        skipped->reset();
    // A list that is set but empty counts too: the file is then not read.
    if (collection.shownTitles)
        return *collection.shownTitles;
    if (collection.folder.isEmpty())
        return {};
    const QString path = CollectionFolder::treeFilePath(collection.folder, CollectionFolder::defaultTreeFileName());
    QByteArray bytes;
    if (const FileError::Code code = readFileWhole(path, &bytes)) {
        if (skipped && code != FileError::NotFound)
            *skipped = SearchSkip{SearchSkip::What::TreeFile, path, code, kReadWholeLimit, {}};
        return {};
    }
    TreeFile::Content content = TreeFile::read(bytes, CollectionModel::kDepthLimit);
    // Error code 0 marks a partial read; the titles before the problem are still returned below.
    if (skipped && !content.complete())
        *skipped = SearchSkip{SearchSkip::What::TreeFile, path, 0, 0, content.problem};
    QStringList titles;
    titles.reserve(qsizetype(content.lines.size()));
    for (TreeFile::Line &line : content.lines)
        titles.append(std::move(line.caption));
    return titles;
}

QStringList matchingTitles(const QStringList &titles, const QString &text, CaseMatch match)
{
    const SearchText searched(text, match);
    QStringList hits;
    // Equal titles each give a hit, so two nodes of one name show twice.
    for (const QString &title : titles) {
        if (searched.isIn(title))
            hits.append(title);
    }
    return hits;
}
