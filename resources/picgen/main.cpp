// Renders the SVG pictures into the PNGs of the picture table.
// Usage: picgen OUTDIR --buttons A.svg ... --single B.svg ...
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Draws at the SVG's own default size and returns a null image for an invalid file. The final
// conversion to plain ARGB32 matters: with premultiplied pixels, the colour changes below could
// not leave alpha aside.
QImage render(const QString &path)
{
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Applies f to each pixel of a copy, leaving src unchanged. It reads rows as QRgb, so src must
// have 32-bit pixels, as render() provides.
template <typename F>
QImage mapPixels(const QImage &src, F f)
{
    QImage out = src.copy();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = f(line[x]);
    }
    return out;
}

int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

QImage hover(const QImage &src)
{
    return mapPixels(src, [](QRgb c) {
        // Moves a channel 30 percent of the way to white and adds 8: 0 becomes 84 and 100 becomes
        // 154. For 255 the sum is 263, which is why it is clamped.
        auto up = [](int v) { return clamp255(v + (255 - v) * 30 / 100 + 8); };
        return qRgba(up(qRed(c)), up(qGreen(c)), up(qBlue(c)), qAlpha(c));
    });
}

QImage pressed(const QImage &src)
{
    const QImage dark = mapPixels(src, [](QRgb c) {
        auto down = [](int v) { return v * 75 / 100; };
        return qRgba(down(qRed(c)), down(qGreen(c)), down(qBlue(c)), qAlpha(c));
    });
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Drawn one pixel right and down, so the button seems to sink; the last row and column fall
    // outside the image.
    p.drawImage(1, 1, dark);
    return out;
}

QImage disabled(const QImage &src)
{
    return mapPixels(src, [](QRgb c) {
        // Squeezes grey into 90 to 243, and opaque alpha 255 drops to 114.
        const int g = clamp255(qGray(c) * 60 / 100 + 90);
        return qRgba(g, g, g, qAlpha(c) * 45 / 100);
    });
}

bool save(const QImage &image, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: picgen OUTDIR --buttons SVG... --single SVG...\n");
        return 2;
    }
    const QString outDir = args.first();
    QDir().mkpath(outDir);
    // SVGs named before any switch are treated as buttons.
    bool buttons = true;
    bool ok = true;
    for (const QString &arg : args.mid(1)) {
        if (arg == QLatin1String("--buttons") || arg == QLatin1String("--single")) {
            buttons = arg == QLatin1String("--buttons");
            continue;
        }
        const QImage base = render(arg);
        if (base.isNull()) {
            std::fprintf(stderr, "picgen: %s is not a valid SVG\n", qPrintable(arg));
            ok = false;
            continue;
        }
        const QString name = QFileInfo(arg).completeBaseName().toLower();
        // save() stands before && ok so that it still runs after an earlier failure. Find.svg as a
        // button gives find.png, find_s.png, find_p.png and find_d.png.
        ok = save(base, outDir, name) && ok;
        if (buttons) {
            ok = save(hover(base), outDir, name + QStringLiteral("_s")) && ok;
            ok = save(pressed(base), outDir, name + QStringLiteral("_p")) && ok;
            ok = save(disabled(base), outDir, name + QStringLiteral("_d")) && ok;
        }
    }
    return ok ? 0 : 1;
}
