/*
 * Leaves scrolling and keys to QTableView, but undoes its sideways moves and turns Return or Enter
 * into a signal.
 */
#include "search_window/search_results_view.h"

#include <QKeyEvent>
#include <QScrollBar>

SearchResultsView::SearchResultsView(QWidget *parent) : QTableView(parent)
{
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(ScrollPerPixel);
}

void SearchResultsView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Read before the base call, which may move this bar too.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

void SearchResultsView::keyPressEvent(QKeyEvent *event)
{
    // With no current row the key goes to the base class, so rowChosen never carries -1.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit rowChosen(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}
