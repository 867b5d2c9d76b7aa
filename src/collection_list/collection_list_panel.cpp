#include "collection_list/collection_list_panel.h"

#include <QMouseEvent>

CollectionListPanel::CollectionListPanel(QWidget *owner) : ButtonBar(owner)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void CollectionListPanel::clearChoice() {}

void CollectionListPanel::mousePressEvent(QMouseEvent *event)
{
    ButtonBar::mousePressEvent(event);
    emit surfaceClicked();
}
