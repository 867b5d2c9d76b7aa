/*
 * Wraps raw pixels in a QImage that shares ownership of them.
 */
#include "pictures/raw_qimage.h"

namespace {

void releasePixels(void *pixels) { delete static_cast<std::shared_ptr<quint32[]> *>(pixels); }

} // namespace

QImage toQImage(RawImage image)
{
    if (image.isNull())
        return {};
    // The heap-held pointer keeps the pixels alive until the QImage data is released, when
    // releasePixels deletes it.
    auto *owner = new std::shared_ptr<quint32[]>(std::move(image.pixels));
    const int width = image.size.width();
    QImage result(reinterpret_cast<uchar *>(owner->get()), width, image.size.height(), qsizetype(width) * 4,
                  image.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, releasePixels, owner);
    // A refused image never calls its cleanup.
    if (result.isNull())
        releasePixels(owner);
    return result;
}
