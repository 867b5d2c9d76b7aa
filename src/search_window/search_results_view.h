#pragma once

#include <QTableView>

// The grid of search results. It never scrolls sideways on its own: a row chosen by a click or a
// key keeps the columns where the user left them, so their first letters stay in view.
class SearchResultsView : public QTableView {
    Q_OBJECT
public:
    explicit SearchResultsView(QWidget *parent = nullptr);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // Return or Enter on the current row.
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
