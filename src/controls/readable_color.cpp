#include "controls/readable_color.h"

#include <cmath>

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor mix(const QColor &from, const QColor &to, double share)
{
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor contrastingGrey(const QColor &colour)
{
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    return contrastRatio(colour, white) >= contrastRatio(colour, black) ? white : black;
}

QColor readableColor(const QColor &wanted, const QColor &background)
{
    if (contrastRatio(wanted, background) >= kLeastContrast)
        return wanted;
    // Black or white always reaches the least contrast on one side (4.58 at worst), so the search
    // ends; a hundredth at a time is finer than the eye tells apart.
    const QColor towards = contrastingGrey(background);
    for (int step = 1; step < 100; ++step) {
        const QColor c = mix(wanted, towards, step / 100.0);
        if (contrastRatio(c, background) >= kLeastContrast)
            return c;
    }
    return towards;
}
