#pragma once

#include <QSize>
#include <QtGlobal>
#include <memory>

// Decoded pixels without Qt Gui, so that the picture reader serves pramo-cli with Qt Core
// alone: rows top-down without padding, each pixel 0xAARRGGBB as QImage's Format_ARGB32 holds
// it. Without alpha every pixel is opaque (Format_RGB32). Copies share the pixels; the widgets
// take them over into a QImage without copying them.
struct RawImage {
    QSize size;
    bool alpha = false;
    std::shared_ptr<quint32[]> pixels;

    bool isNull() const { return !pixels; }
};
