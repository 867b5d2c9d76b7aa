// Writes the example notebook with the program's own writers. Run once by hand when the example
// changes (cmake --build build --target example_maker, then example_maker examples/Пример);
// its output is kept in the repository.
#include "formats/colortext.h"
#include "formats/fontspec.h"
#include "formats/plain_text_file.h"
#include "formats/rtf_document.h"
#include "formats/rtf_writer.h"
#include "formats/text_font_description.h"
#include "formats/tree_file.h"
#include "model/font_convert.h"
#include "pictures/picture_records.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

using Run = RtfDocument::Run;
using Paragraph = RtfDocument::Paragraph;

// Opening with WriteOnly empties an existing file, so a second run replaces the earlier output.
// The result is false when the file can't be opened or takes fewer bytes than it was given.
// Nothing is printed here, and main answers false with exit code 1.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds the character format of one run. The three flags come in the order bold, italic,
// underline, so face(kSerif, 12, RtfColor(), false, true) is italic and not bold. Strike-out has
// no parameter; a run that needs it sets the field on the returned value.
RtfCharFormat face(const QString &family, double size, RtfColor color = RtfColor(), bool bold = false,
                   bool italic = false, bool underline = false)
{
    RtfCharFormat f;
    f.face = family;
    f.pointSize = size;
    f.color = color;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

// The runs are taken by value and moved on, so a braced list at the call is not copied a second
// time here.
Paragraph paragraph(QList<Run> runs, RtfDocument::Alignment alignment = RtfDocument::Alignment::Left)
{
    return Paragraph{std::move(runs), alignment};
}

// These family names are also spelled out in the sample texts, in the fonts paragraph below and in
// MSa005. When one changes, the sentences that name it have to change too, or the example
// describes a font it does not show.
const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

// Most runs here name the very format they carry: the word for bold is bold, the word for red is
// red. Text and format therefore have to be edited together.
RtfDocument formattedText()
{
    // The neutral format of the words and commas between the samples, which keeps each sample
    // distinct from its neighbours.
    const RtfCharFormat body = face(kSerif, 12);
    RtfDocument d;
    d.paragraphs = {
        paragraph({{QStringLiteral("Форматированный текст"), face(kSans, 18, RtfColor(0x1f, 0x4d, 0x86), true)}},
                  RtfDocument::Alignment::Center),
        paragraph({{QStringLiteral("В таком узле у каждого слова может быть своё начертание: "), body},
                   {QStringLiteral("полужирное"), face(kSerif, 12, RtfColor(), true)},
                   {QStringLiteral(", "), body},
                   {QStringLiteral("курсив"), face(kSerif, 12, RtfColor(), false, true)},
                   {QStringLiteral(", "), body},
                   {QStringLiteral("подчёркнутое"), face(kSerif, 12, RtfColor(), false, false, true)},
                   {QStringLiteral(" и даже всё сразу."), face(kSerif, 12, RtfColor(), true, true, true)}}),
        paragraph({{QStringLiteral("Цвета: "), body},
                   {QStringLiteral("красный"), face(kSerif, 12, RtfColor(0xc0, 0x20, 0x20), true)},
                   {QStringLiteral(", "), body},
                   {QStringLiteral("зелёный"), face(kSerif, 12, RtfColor(0x20, 0x80, 0x30), true)},
                   {QStringLiteral(", "), body},
                   {QStringLiteral("синий"), face(kSerif, 12, RtfColor(0x20, 0x40, 0xc0), true)},
                   {QStringLiteral("."), body}}),
        paragraph({{QStringLiteral("Шрифты: "), body},
                   {QStringLiteral("Liberation Serif, "), face(kSerif, 12)},
                   {QStringLiteral("Liberation Sans, "), face(kSans, 12)},
                   {QStringLiteral("Liberation Mono."), face(kMono, 12)}}),
        paragraph({{QStringLiteral("Выделите слово и нажмите кнопку шрифта над текстом, чтобы сменить его "
                                   "начертание, размер или цвет."),
                    face(kSans, 10, RtfColor(0x55, 0x55, 0x55), false, true)}},
                  RtfDocument::Alignment::Right),
    };
    return d;
}

// Shows what formattedText leaves out: sizes 9, 12 and 20 within one line, a coloured monospaced
// run, and strike-out.
RtfDocument fontsAndColours()
{
    RtfDocument d;
    d.paragraphs = {
        paragraph({{QStringLiteral("Шрифты и цвета"), face(kSans, 16, RtfColor(0x80, 0x30, 0x90), true)}}),
        paragraph({{QStringLiteral("Мелкий, "), face(kSerif, 9)},
                   {QStringLiteral("обычный, "), face(kSerif, 12)},
                   {QStringLiteral("крупный"), face(kSerif, 20)},
                   {QStringLiteral(" текст в одной строке."), face(kSerif, 12)}}),
        paragraph({{QStringLiteral("Код пишут моноширинным шрифтом: "), face(kSerif, 12)},
                   {QStringLiteral("pramo-cli tree Пример"), face(kMono, 11, RtfColor(0x20, 0x60, 0x20))}}),
        paragraph({{QStringLiteral("Зачёркнутое тоже сохраняется."), [] {
                        // A lambda called on the spot, because face() can't set strike-out and the
                        // run is written inside a braced list, where a statement has no place.
                        RtfCharFormat f = face(kSerif, 12, RtfColor(0x99, 0x99, 0x99));
                        f.strikeOut = true;
                        return f;
                    }()}}),
    };
    return d;
}

// Paints from back to front: sky, sun, far hills, near hills. Each shape covers what lies under
// it, so the order of the drawing calls is part of the picture. All coordinates are written for
// 360 by 220 pixels and have to change along with that size.
QImage landscape()
{
    QImage image(360, 220, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from y 0 to y 150, the height at which the far hills begin on the left
    // edge. Below 150 the last colour simply continues.
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xd8, 0xec, 0xfa));
    // A new QImage holds undefined pixels, so this fill has to cover the whole picture before
    // anything else is drawn.
    p.fillRect(image.rect(), sky);
    // Stays in force for the sun and both hills, which are therefore filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xc3, 0x3b));
    p.drawEllipse(QPointF(290, 55), 28, 28);
    QPainterPath far;
    far.moveTo(0, 150);
    far.cubicTo(90, 90, 160, 110, 230, 140);
    far.cubicTo(280, 120, 330, 110, 360, 130);
    // The last two lines take the ridge down to the bottom corners. Filling closes the path from
    // (0, 220) back to its start at (0, 150), so everything below the ridge is coloured.
    far.lineTo(360, 220);
    far.lineTo(0, 220);
    p.setBrush(QColor(0x5f, 0x9e, 0x4a));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 190);
    near.cubicTo(120, 150, 220, 200, 360, 170);
    near.lineTo(360, 220);
    near.lineTo(0, 220);
    p.setBrush(QColor(0x3d, 0x7a, 0x33));
    p.drawPath(near);
    return image;
}

// Draws two axes and four bars. The horizontal axis at y 170 is the baseline from which the bars
// are measured.
QImage chart()
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    p.drawLine(30, 170, 280, 170);
    p.drawLine(30, 170, 30, 20);
    // Heights and colours are paired by index, and the loop below counts to 4, so a new bar needs
    // an entry in both arrays and a higher limit.
    const int heights[] = {60, 110, 85, 140};
    const QColor colours[] = {QColor(0x4f, 0x8f, 0xdc), QColor(0xee, 0xb9, 0x3c), QColor(0x5f, 0xa8, 0x2f),
                              QColor(0xd6, 0x40, 0x2e)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // Since y grows downwards, a bar starts at 170 minus its height. The last one (i = 3,
        // height 140) covers x 215 to 253 and starts at y 30, inside the axes that reach x 280 and
        // y 20. The step of 55 with a width of 38 leaves gaps of 17.
        p.drawRect(50 + i * 55, 170 - heights[i], 38, heights[i]);
    }
    return image;
}

// One row of the tree in a short form that is easy to list; main copies it into a TreeFile::Line.
struct Node {
    int depth;
    QString caption;
    int icon;
    // A two-letter kind, then @, then the name of a file in Res: MS goes with the plain texts, MR
    // with the RTF files, IM with the pictures. It is empty for the three sections, which have no
    // data.
    QString dataRef;
};

} // namespace

// Writes the data files into Res first and SpisTree.txt last, so a failure on the way ends the run
// before the tree file is touched. Wrong usage gives 2, a failed write 1.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: example_maker FOLDER\n";
        return 2;
    }
    const QDir folder(app.arguments().at(1));
    const QDir res(folder.filePath(QStringLiteral("Res")));
    // mkpath also makes the notebook folder above Res, and it succeeds when both already exist, so
    // the tool can be run again over its own output.
    if (!QDir().mkpath(res.path())) {
        err << "example_maker: cannot make " << res.path() << '\n';
        return 1;
    }

    const FontSpec plain{QStringLiteral("Liberation Sans"), 11, 0, Colors::Black};
    // MSa005 describes itself as written in blue italic Liberation Serif, so this font and that
    // text belong together.
    const FontSpec note{QStringLiteral("Liberation Serif"), 13, FontSpec::Italic, QColorToColorValue(QColor(0x1f, 0x4d, 0x86))};

    struct PlainData {
        QString name;
        FontSpec font;
        QStringList lines;
    };
    // Each name here is repeated after the @ in the node list below. Nothing compares the two, so
    // a renamed file needs its node changed as well.
    const QList<PlainData> plainTexts = {
        {QStringLiteral("MSa001"), plain,
         {QStringLiteral("Это пример сборника. Сборник — дерево заметок: слева разделы и узлы, справа данные выбранного узла."),
          QString(),
          QStringLiteral("Щёлкните узел, чтобы увидеть его текст или картинки. Всё, что вы здесь измените, сохранится в вашей копии примера; "
                         "свежую копию можно открыть в любой момент командой «Помощь» → «Пример сборника».")}},
        {QStringLiteral("MSa002"), plain,
         {QStringLiteral("Сборник хранится в папке: файл дерева SpisTree.txt и папка Res, где у каждого узла с данными свой файл."),
          QStringLiteral("Разделы — верхний уровень дерева. В разделах лежат узлы, а в узлах могут лежать другие узлы.")}},
        {QStringLiteral("MSa003"), plain,
         {QStringLiteral("Узел добавляют, переименовывают, вырезают, вставляют и удаляют из меню, которое открывается правой кнопкой мыши в дереве."),
          QStringLiteral("Название узла меняют щелчком по уже выделенному узлу или клавишей F2.")}},
        {QStringLiteral("MSa004"), plain,
         {QStringLiteral("У узла может быть один вид данных: простой текст, форматированный текст или картинки."),
          QStringLiteral("Вид выбирают в списке «Тип данных» на панели кнопок и подтверждают кнопкой рядом с ним.")}},
        {QStringLiteral("MSa005"), note,
         {QStringLiteral("Простой текст тоже бывает красивым: у каждого узла свой шрифт, размер и цвет."),
          QStringLiteral("Этот узел написан синим курсивом Liberation Serif.")}},
        {QStringLiteral("MSa006"), plain,
         {QStringLiteral("В узле с картинками их может быть сколько угодно, одна под другой."),
          QStringLiteral("На картинке можно написать текст — он хранится отдельно, и картинка под ним не портится."),
          QStringLiteral("Правая кнопка мыши на картинке открывает меню: сдвинуть картинку, удалить её или подписать.")}},
    };
    // Stops at the first file that fails; those already written stay in place.
    for (const PlainData &t : plainTexts) {
        if (!writeFile(res.filePath(t.name), writePlainTextFile(t.font, t.lines)))
            return 1;
    }
    if (!writeFile(res.filePath(QStringLiteral("MRb001")), writeRtf(formattedText()))
        || !writeFile(res.filePath(QStringLiteral("MRb002")), writeRtf(fontsAndColours())))
        return 1;

    // The first picture carries white bold text and the second keeps the default text and font, so
    // the node shows both cases side by side.
    PictureRecord first;
    first.picture = landscape();
    first.text = QStringLiteral("Лето в горах");
    // A picture record takes its font as a description, not as a FontSpec, hence the conversion.
    first.textFont = textFontToDescription(FontSpec{QStringLiteral("Liberation Sans"), 16, FontSpec::Bold,
                                                    QColorToColorValue(QColor(0xff, 0xff, 0xff))});
    PictureRecord second;
    second.picture = chart();
    if (!writeFile(res.filePath(QStringLiteral("IMc001")), writePictureRecords({first, second})))
        return 1;

    // Rows stand in reading order, a node directly followed by what lies inside it, and depth
    // grows by at most one from row to row. File numbers need not follow this order: MSa005 comes
    // after MRb002.
    const QList<Node> nodes = {
        {0, QStringLiteral("Знакомство"), 0, QString()},
        {1, QStringLiteral("О программе"), 1, QStringLiteral("MS@MSa001")},
        {1, QStringLiteral("Как устроен сборник"), 1, QStringLiteral("MS@MSa002")},
        {2, QStringLiteral("Узлы и разделы"), 2, QStringLiteral("MS@MSa003")},
        {2, QStringLiteral("Данные узла"), 2, QStringLiteral("MS@MSa004")},
        {0, QStringLiteral("Оформление"), 0, QString()},
        {1, QStringLiteral("Форматированный текст"), 3, QStringLiteral("MR@MRb001")},
        {2, QStringLiteral("Шрифты и цвета"), 3, QStringLiteral("MR@MRb002")},
        {1, QStringLiteral("Простой текст со своим шрифтом"), 1, QStringLiteral("MS@MSa005")},
        {0, QStringLiteral("Картинки"), 0, QString()},
        {1, QStringLiteral("Две картинки"), 4, QStringLiteral("IM@IMc001")},
        {2, QStringLiteral("О картинках"), 1, QStringLiteral("MS@MSa006")},
    };
    std::vector<TreeFile::Line> lines;
    for (const Node &n : nodes) {
        TreeFile::Line line;
        // Derived from depth so that the two fields can't disagree; it is true for the three
        // sections.
        line.topLevel = n.depth == 0;
        line.depth = n.depth;
        line.caption = n.caption;
        line.icon = n.icon;
        line.dataRef = n.dataRef;
        lines.push_back(line);
    }
    return writeFile(folder.filePath(QStringLiteral("SpisTree.txt")), TreeFile::write(lines)) ? 0 : 1;
}
