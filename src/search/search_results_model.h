#pragma once

#include "search/search_hit.h"
#include "search/search_request.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <vector>

// One row of the search results, with what opening it needs.
struct SearchResult {
    QString collection; // the collection's name as the search window shows it
    QString text;       // the first matching line of the data file, or the node's title
    QString path;       // the data file, or the collection folder for a title hit
    QString folder;     // the collection folder
    QString fileName;   // the data file's name; empty for a title hit
    QString searched;   // the text searched for
    CaseMatch match = CaseMatch::Exact; // how it was compared
};

// The rows of the searches since the results were last cleared, in the order the search worker
// found them (title hits first): the collection, the text found and where it is on disk. Every
// cell's hint is its whole text, for texts wider than their column; a long line of text comes
// wrapped, rather than as one line wider than the screen.
class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CollectionColumn, TextColumn, PathColumn, ColumnCount };

    explicit SearchResultsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The hits of a search over collections (the range its hits index into) for searched.
    void append(const std::vector<SearchHit> &hits, const std::vector<SearchCollection> &collections,
                const QString &searched, CaseMatch match = CaseMatch::Exact);
    void clear();
    const SearchResult &result(int row) const { return m_rows.at(row); }

private:
    QList<SearchResult> m_rows;
};
