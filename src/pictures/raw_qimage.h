#pragma once

#include "formats/raw_image.h"

#include <QImage>

// The QImage holds the pixels themselves, without a copy; a null image for null pixels.
QImage toQImage(RawImage image);
