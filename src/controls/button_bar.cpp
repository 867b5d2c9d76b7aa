/*
 * Places a frameless bar in its parent and, when a picture name is given, lays that picture over
 * the whole bar, stretched to fit.
 */
#include "controls/button_bar.h"

#include "platform/qt/anchors.h"
#include "controls/picture_table.h"

#include <QLabel>

ButtonBar::ButtonBar(QWidget *owner) : QFrame(owner) {}

void ButtonBar::setupBar(QWidget *parent, quint16 left, quint16 top, quint16 width, quint16 height,
                         const QString &backgroundName)
{
    setParent(parent);
    setGeometry(left, top, width, height);
    setFrameShape(QFrame::NoFrame);
    // Without a name m_background stays null, so users of background() must expect null.
    if (!backgroundName.isEmpty()) {
        m_background = new QLabel(this);
        m_background->setGeometry(0, 0, width, height);
        m_background->setScaledContents(true);
        m_background->setAttribute(Qt::WA_TranslucentBackground);
        m_background->setPixmap(loadTablePicture(backgroundName));
        setAnchors(m_background, AnchorAll);
    }
}
