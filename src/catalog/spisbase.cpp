/*
 * Gives the panel a sunken frame and emits surfaceClicked once the base class has handled a press.
 */
#include "catalog/spisbase.h"

#include <QMouseEvent>

SpisBase::SpisBase(QWidget *owner) : CPanelBut(owner)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void SpisBase::clearChoice() {}

void SpisBase::mousePressEvent(QMouseEvent *event)
{
    CPanelBut::mousePressEvent(event);
    emit surfaceClicked();
}
