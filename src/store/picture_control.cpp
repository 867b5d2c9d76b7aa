/*
 * Paints an image at its own size and turns a left press and release into clicked(). Selection
 * changes only the painting, so image() stays free of the frame.
 */
#include "store/picture_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kFrameWidth = 2;
}

PictureControl::PictureControl(const QImage &image, QWidget *parent) : QWidget(parent)
{
    setImage(image);
}

void PictureControl::setImage(const QImage &image)
{
    m_image = image;
    resize(m_image.size());
    // A new image of the same size causes no resize, so the repaint is requested here.
    update();
}

void PictureControl::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void PictureControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
    if (m_selected) {
        painter.setPen(QPen(Qt::red, kFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its line: with width 2 the inset is 1, and the frame covers
        // exactly the two outermost pixels.
        const qreal inset = kFrameWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}

// Presses and releases stop here: the picture is the whole target of a click.
void PictureControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the picture before the release is no click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked(this);
}
