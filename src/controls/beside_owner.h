#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window whose frame is frameSize goes so that its owner's tree stays in view: beside the
// owner's frame on the right where the free area of the screen has room, else on the left, top
// edges level; where neither side has room, over the owner's right edge, away from the tree. Always
// within the free area as far as the window fits in it.
QPoint besideOwner(const QRect &ownerFrame, const QSize &frameSize, const QRect &available);
