// Renders the program icon's SVG into the PNG sizes the icon theme keeps beside the SVG itself.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Each size is rendered afresh from the SVG, not scaled from another PNG, so small icons keep
// clean edges.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    // The program name counts as an argument, so four means an SVG, a prefix and at least one
    // size.
    if (args.size() < 4) {
        err << "usage: icon_png ICON.svg OUTPUT_PREFIX SIZE...\n";
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        err << "icon_png: cannot read " << args.at(1) << '\n';
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int size = args.at(i).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // Painting has to end before the image is saved.
        painter.end();
        // The prefix is joined as it stands: "app-" with 48 gives app-48.png.
        const QString out = args.at(2) + QString::number(size) + QStringLiteral(".png");
        if (!image.save(out)) {
            err << "icon_png: cannot write " << out << '\n';
            return 1;
        }
    }
    return 0;
}
