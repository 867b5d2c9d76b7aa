#pragma once

#include <QColor>

// Colours of text and pictures that stay legible on palettes of any lightness. Contrast is the
// ratio of relative luminances, (lighter + 0.05) / (darker + 0.05), from 1 (none) to 21.
double contrastRatio(const QColor &a, const QColor &b);

// The least contrast kept: what the accessibility guidelines ask of large text and of the
// parts of an interface. The program's own red and blue on white keep more than this.
constexpr double kLeastContrast = 3.0;

// wanted itself when it stands out from background by kLeastContrast; otherwise wanted mixed
// towards white or black, whichever the background is further from, just far enough, so that
// it keeps as much of its hue as it can.
QColor readableColor(const QColor &wanted, const QColor &background);

// Of black and white, the one that stands out more from colour.
QColor contrastingGrey(const QColor &colour);
