#include "views/about_window.h"

#include "controls/readable_color.h"
#include "texts/texts.h"

#include <QLabel>

namespace {
struct Line {
    Txt text;
    QColor color;
    bool withVersion;
};
} // namespace

AboutWindow::AboutWindow(QWidget &owner) : QWidget(&owner, Qt::Tool)
{
    setWindowTitle(tx(Txt::about_caption));
    setFixedSize(kWidth, kHeight);
    move(owner.x() + owner.width() - kWidth, owner.y());
    setWindowIcon(owner.windowIcon());
    // The program's face at the small size of a dialog: at 8 points the longest of our lines,
    // the makers', fits the 123 pixels.
    QFont face = owner.font();
    face.setPointSize(kPointSize);
    setFont(face);

    const Line lines[] = {
        {Txt::about_line1, QColor(71, 24, 150), false},
        {Txt::about_line2, QColor(165, 77, 0), false},
        {Txt::about_line3, QColor(165, 77, 15), true},
        {Txt::about_line4, QColor(165, 77, 50), false},
        {Txt::about_line5, QColor(165, 0, 15), false},
        {Txt::about_line6, QColor(0, 105, 56), false},
    };
    // The height of a letter's cell in the window's face, without the gap between lines.
    const int h = fontMetrics().height();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int k = 0;
    for (const Line &line : lines) {
        const QString text = line.withVersion ? tx(line.text).arg(QStringLiteral(PRAMO_VERSION)) : tx(line.text);
        auto *label = new QLabel(text, this);
        label->setFont(bold);
        QPalette pal = label->palette();
        // The colours are meant for a light window; a dark one gets them lightened until they read.
        pal.setColor(QPalette::WindowText, readableColor(line.color, pal.color(QPalette::Window)));
        label->setPalette(pal);
        // A line wider than the window starts left of it and is cut on both sides.
        const int textWidth = boldMetrics.horizontalAdvance(text);
        label->setGeometry((kWidth - textWidth) / 2, k * h + 2, textWidth, boldMetrics.height());
        m_lines.append(label);
        ++k;
    }
    show();
}
