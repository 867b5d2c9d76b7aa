#include "controls/beside_owner.h"

#include <QtGlobal>

QPoint besideOwner(const QRect &ownerFrame, const QSize &frameSize, const QRect &available)
{
    int x = 0;
    int y = ownerFrame.top();
    if (ownerFrame.right() + frameSize.width() <= available.right()) {
        x = ownerFrame.right() + 1;
    } else if (ownerFrame.left() - frameSize.width() >= available.left()) {
        x = ownerFrame.left() - frameSize.width();
    } else {
        x = ownerFrame.right() + 1 - frameSize.width();
        y += 40; // the owner's title and bars stay in view
    }
    // qBound would be undefined for a window larger than the area: its top left stays in view.
    x = qMax(available.left(), qMin(x, available.right() + 1 - frameSize.width()));
    y = qMax(available.top(), qMin(y, available.bottom() + 1 - frameSize.height()));
    return {x, y};
}
