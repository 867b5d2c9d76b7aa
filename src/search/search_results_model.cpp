/*
 * Keeps search hits as table rows for a view, each row copying what it needs from its hit and from
 * the search's range. Rows are added at the end or dropped all at once, and views learn of both
 * through the begin and end calls around the change. Cell texts and hints are made from the stored
 * rows on request.
 */
#include "search/search_results_model.h"

#include "texts/texts.h"

#include <QFileInfo>

SearchResultsModel::SearchResultsModel(QObject *parent) : QAbstractTableModel(parent) {}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SearchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // Views ask for the text of no entry too.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const SearchResult &row = m_rows.at(index.row());
    // Hints of rich text are wrapped; plain ones never are.
    constexpr qsizetype kWrappedHint = 80;
    // Escaping shows a < or & in the text as typed, and pre-wrap keeps runs of spaces while still
    // breaking the line.
    if (role == Qt::ToolTipRole && index.column() == TextColumn && row.text.size() > kWrappedHint)
        return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(row.text.toHtmlEscaped());
    switch (index.column()) {
    case CollectionColumn: return row.collection;
    case TextColumn: return row.text;
    case PathColumn: return row.path;
    default: return QVariant();
    }
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers fall to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case CollectionColumn: return tx(Txt::result_collection);
    case TextColumn: return tx(Txt::result_text);
    case PathColumn: return tx(Txt::result_path);
    default: return QVariant();
    }
}

void SearchResultsModel::append(const std::vector<SearchHit> &hits, const std::vector<SearchCollection> &collections,
                                const QString &searched, CaseMatch match)
{
    // With no hits the last row below would come before the first, a range beginInsertRows does
    // not take.
    if (hits.empty())
        return;
    const int first = rowCount();
    // Both ends count: 2 hits after 3 rows are rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + int(hits.size()) - 1);
    m_rows.reserve(m_rows.size() + qsizetype(hits.size()));
    for (const SearchHit &hit : hits) {
        // An index outside the range leaves the row's collection name and folder empty instead of
        // reading past the vector.
        const SearchCollection *c = hit.collection >= 0 && size_t(hit.collection) < collections.size()
                                        ? &collections[size_t(hit.collection)]
                                        : nullptr;
        m_rows.append(SearchResult{c ? c->displayName : QString(), hit.text, hit.path, c ? c->folder : QString(),
                                   hit.title ? QString() : QFileInfo(hit.path).fileName(), searched, match});
    }
    endInsertRows();
}

void SearchResultsModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_rows.clear();
    endRemoveRows();
}
