#pragma once

#include "formats/rtf_document.h"

#include <QImage>
#include <QSize>

// The pixels of a picture kept from a formatted note: PNG, JPEG and bitmaps decoded; a picture
// Qt cannot draw (a metafile) as a box of its size that names its kind.
QImage rtfPictureImage(const RtfObject &object);
// The size it is shown at, in the document's pixels (96 to the inch).
QSize rtfPictureShownSize(const RtfObject &object);
