// Writes the example notebook with the program's own writers, in Russian or in English. Run by hand
// when the example changes (cmake --build build --target example_maker, then
// example_maker examples/Пример and example_maker examples/Example en); its output is kept in the
// repository.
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

// Opening with WriteOnly empties a file that is already there, so a second run replaces the old
// content. The folder must exist beforehand, which is why main makes Res before the first call.
// The result is false when the file can't be opened or when write takes fewer bytes than it was
// given.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Starts from a default RtfCharFormat, so a field with no parameter here, such as strikeOut, keeps
// its default unless the caller sets it afterwards. The arguments go by position: a run that is
// bold but has no colour of its own still passes RtfColor() to reach the bold flag.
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

// Takes the runs by value so that the lists written in braces at the call can be moved into the
// paragraph instead of copied.
Paragraph paragraph(QList<Run> runs, RtfDocument::Alignment alignment = RtfDocument::Alignment::Left)
{
    return Paragraph{std::move(runs), alignment};
}

// These families serve the two RTF documents. main spells its font names out again for the plain
// notes and the picture text, and some run texts name the fonts too, so a change here must be
// repeated there.
const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

// The example's texts in the language it is written in.
class Words {
public:
    explicit Words(bool english) : m_english(english) {}
    // Both languages stand side by side at each call, so a text can't be changed in one without
    // the other in view. With m_english true, t("красный", "red") gives "red". The literals are
    // decoded as UTF-8, so this source must stay in UTF-8 or the Russian texts turn to garbage.
    QString operator()(const char *russian, const char *english) const
    {
        return QString::fromUtf8(m_english ? english : russian);
    }

private:
    bool m_english;
};

// Runs of a paragraph follow one another with nothing put between them, so spaces and commas
// belong to the run texts: "bold", ", " and "italic" read as "bold, italic". The separators are
// runs of their own in the body format, which keeps the bold or the colour from spreading to them.
RtfDocument formattedText(const Words &t)
{
    // The styled words next to body text repeat its family and size of 12 in their own calls, so a
    // new size here has to be carried over to them.
    const RtfCharFormat body = face(kSerif, 12);
    RtfDocument d;
    d.paragraphs = {
        paragraph({{t("Форматированный текст", "Formatted text"), face(kSans, 18, RtfColor(0x1f, 0x4d, 0x86), true)}},
                  RtfDocument::Alignment::Center),
        paragraph({{t("В таком узле у каждого слова может быть своё начертание: ", "In a node like this each word may have a style of its own: "), body},
                   {t("полужирное", "bold"), face(kSerif, 12, RtfColor(), true)},
                   {QStringLiteral(", "), body},
                   {t("курсив", "italic"), face(kSerif, 12, RtfColor(), false, true)},
                   {QStringLiteral(", "), body},
                   {t("подчёркнутое", "underlined"), face(kSerif, 12, RtfColor(), false, false, true)},
                   {t(" и даже всё сразу.", " and even all at once."), face(kSerif, 12, RtfColor(), true, true, true)}}),
        paragraph({{t("Цвета: ", "Colours: "), body},
                   {t("красный", "red"), face(kSerif, 12, RtfColor(0xc0, 0x20, 0x20), true)},
                   {QStringLiteral(", "), body},
                   {t("зелёный", "green"), face(kSerif, 12, RtfColor(0x20, 0x80, 0x30), true)},
                   {QStringLiteral(", "), body},
                   {t("синий", "blue"), face(kSerif, 12, RtfColor(0x20, 0x40, 0xc0), true)},
                   {QStringLiteral("."), body}}),
        paragraph({{t("Шрифты: ", "Fonts: "), body},
                   {QStringLiteral("Liberation Serif, "), face(kSerif, 12)},
                   {QStringLiteral("Liberation Sans, "), face(kSans, 12)},
                   {QStringLiteral("Liberation Mono."), face(kMono, 12)}}),
        paragraph({{t("Выделите слово и нажмите кнопку шрифта над текстом, чтобы сменить его "
                      "начертание, размер или цвет.",
                      "Select a word and press the font button above the text to change its style, size or colour."),
                    face(kSans, 10, RtfColor(0x55, 0x55, 0x55), false, true)}},
                  RtfDocument::Alignment::Right),
    };
    return d;
}

RtfDocument fontsAndColours(const Words &t)
{
    RtfDocument d;
    d.paragraphs = {
        paragraph({{t("Шрифты и цвета", "Fonts and colours"), face(kSans, 16, RtfColor(0x80, 0x30, 0x90), true)}}),
        paragraph({{t("Мелкий, ", "Small, "), face(kSerif, 9)},
                   {t("обычный, ", "normal, "), face(kSerif, 12)},
                   {t("крупный", "large"), face(kSerif, 20)},
                   {t(" текст в одной строке.", " text in one line."), face(kSerif, 12)}}),
        paragraph({{t("Код пишут моноширинным шрифтом: ", "Code is written in a monospaced font: "), face(kSerif, 12)},
                   {t("pramo-cli tree Пример", "pramo-cli tree Example"), face(kMono, 11, RtfColor(0x20, 0x60, 0x20))}}),
        paragraph({{t("Зачёркнутое тоже сохраняется.", "Struck-out text is kept too."), [] {
                        // face has no parameter for strike-out, so a lambda called on the spot
                        // builds the format, sets the flag and hands it over as the run's format.
                        RtfCharFormat f = face(kSerif, 12, RtfColor(0x99, 0x99, 0x99));
                        f.strikeOut = true;
                        return f;
                    }()}}),
    };
    return d;
}

// Paints from back to front: sky, sun, far hills, near hills. Each opaque fill covers what lies
// under it, so the order of the steps decides what is seen.
QImage landscape()
{
    // A QImage made by size starts with undefined pixels. The sky below fills the whole rectangle,
    // so none of them are left in the file.
    QImage image(360, 220, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at y 150, where the far hills begin on the left edge. Below that the last
    // colour simply goes on, as a gradient does by default.
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
    sky.setColorAt(1, QColor(0xd8, 0xec, 0xfa));
    p.fillRect(image.rect(), sky);
    // Without this the sun and both hills would get an outline. It stays in force until the end of
    // the function.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xc3, 0x3b));
    p.drawEllipse(QPointF(290, 55), 28, 28);
    QPainterPath far;
    far.moveTo(0, 150);
    // The two curves meet at (230, 140). The line runs down into that point and up out of it,
    // which makes the valley between two hills. The corners at y 220 then take the shape to the
    // bottom of the image, and filling closes it back to the start.
    far.cubicTo(90, 90, 160, 110, 230, 140);
    far.cubicTo(280, 120, 330, 110, 360, 130);
    far.lineTo(360, 220);
    far.lineTo(0, 220);
    p.setBrush(QColor(0x5f, 0x9e, 0x4a));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 190);
    // This edge runs from y 190 to 170, lower than the far hills' 150 to 130 at the same sides, so
    // a strip of them stays visible above it.
    near.cubicTo(120, 150, 220, 200, 360, 170);
    near.lineTo(360, 220);
    near.lineTo(0, 220);
    p.setBrush(QColor(0x3d, 0x7a, 0x33));
    p.drawPath(near);
    return image;
}

QImage chart()
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    p.drawLine(30, 170, 280, 170);
    p.drawLine(30, 170, 30, 20);
    // Heights are in pixels above the axis at y 170. The tallest, 140, reaches y 30 and so stays
    // below the axis top at y 20. A bar takes the colour with its own index, so both arrays and
    // the loop's 4 must change together.
    const int heights[] = {60, 110, 85, 140};
    const QColor colours[] = {QColor(0x4f, 0x8f, 0xdc), QColor(0xee, 0xb9, 0x3c), QColor(0x5f, 0xa8, 0x2f),
                              QColor(0xd6, 0x40, 0x2e)};
    // The axes needed the grey pen; the bars are drawn without it so that they get no border.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        // y grows downwards, so the top of a bar is the axis minus its height. For i = 3 the bar
        // starts at x 215 and y 30 and is 38 wide, ending at 253, short of the axis end at 280. A
        // step of 55 leaves 17 pixels between bars.
        p.drawRect(50 + i * 55, 170 - heights[i], 38, heights[i]);
    }
    return image;
}

// One row of the tree in the order of the file. Depth 0 is a section, and a row deeper than the
// one before it belongs under that one. An empty dataRef means a node without data.
struct Node {
    int depth;
    QString caption;
    int icon;
    QString dataRef;
};

} // namespace

// Data files are written first and the tree file last, so a failure on the way returns before
// SpisTree.txt is touched, though data files already written stay. The exit code is 2 for wrong
// arguments, 1 when a folder or file can't be written and 0 when all is done.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The count includes the program's name: 2 is a folder alone, 3 a folder and a language. The
    // third argument is looked at only when the size is 3, so at(2) stays in range.
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && args.at(2) != QLatin1String("en"))) {
        err << "usage: example_maker FOLDER [en]\n";
        return 2;
    }
    // A third argument can be nothing but "en" after the check above, so its presence alone means
    // English.
    const Words t(args.size() == 3);
    const QDir folder(args.at(1));
    const QDir res(folder.filePath(QStringLiteral("Res")));
    // mkpath makes the missing parents as well, so this also creates the notebook's folder. It
    // succeeds when the path is there already, which lets the tool run again over an earlier
    // example.
    if (!QDir().mkpath(res.path())) {
        err << "example_maker: cannot make " << res.path() << '\n';
        return 1;
    }

    const FontSpec plain{QStringLiteral("Liberation Sans"), 11, 0, Colors::Black};
    const FontSpec note{QStringLiteral("Liberation Serif"), 13, FontSpec::Italic, QColorToColorValue(QColor(0x1f, 0x4d, 0x86))};

    struct PlainData {
        // Serves as the file name in Res and must be repeated after "MS@" in the tree rows below.
        QString name;
        FontSpec font;
        QStringList lines;
    };
    // Each string of a list is one line of the note, and an empty QString makes a blank line.
    // Neighbouring literals without a comma between them join into one line.
    const QList<PlainData> plainTexts = {
        {QStringLiteral("MSa001"), plain,
         {t("Это пример сборника. Сборник — дерево заметок: слева разделы и узлы, справа данные выбранного узла.", "This is the example collection. A collection is a tree of notes: sections and nodes on the left, the data of the chosen node on the right."),
          QString(),
          t("Щёлкните узел, чтобы увидеть его текст или картинки. Всё, что вы здесь измените, сохранится в вашей копии примера; "
            "свежую копию можно открыть в любой момент командой «Помощь» → «Пример сборника».",
            "Click a node to see its text or pictures. Whatever you change here is saved in your copy of the example; "
            "a fresh copy opens at any time with \"Help\" → \"Example collection\".")}},
        {QStringLiteral("MSa002"), plain,
         {t("Сборник хранится в папке: файл дерева SpisTree.txt и папка Res, где у каждого узла с данными свой файл.", "A collection is kept in a folder: the tree file SpisTree.txt and the folder Res, where each node with data has a file of its own."),
          t("Разделы — верхний уровень дерева. В разделах лежат узлы, а в узлах могут лежать другие узлы.", "Sections are the top level of the tree. Sections hold nodes, and nodes may hold other nodes.")}},
        {QStringLiteral("MSa003"), plain,
         {t("Узел добавляют, переименовывают, вырезают, вставляют и удаляют из меню, которое открывается правой кнопкой мыши в дереве.", "Nodes are added, renamed, cut, pasted and deleted from the menu that the right mouse button opens in the tree."),
          t("Название узла меняют щелчком по уже выделенному узлу или клавишей F2.", "Rename a node by clicking it when it is chosen already, or with F2.")}},
        {QStringLiteral("MSa004"), plain,
         {t("У узла может быть один вид данных: простой текст, форматированный текст или картинки.", "A node may have one kind of data: plain text, formatted text or pictures."),
          t("Вид выбирают в списке «Тип данных» на панели кнопок и подтверждают кнопкой рядом с ним.", "The kind is picked in the \"Data kind\" list of the button bar and set with the button beside it.")}},
        {QStringLiteral("MSa005"), note,
         {t("Простой текст тоже бывает красивым: у каждого узла свой шрифт, размер и цвет.", "Plain text can be handsome too: each node has its own font, size and colour."),
          t("Этот узел написан синим курсивом Liberation Serif.", "This node is written in blue Liberation Serif italics.")}},
        {QStringLiteral("MSa006"), plain,
         {t("В узле с картинками их может быть сколько угодно, одна под другой.", "A node with pictures may hold as many as you like, one under another."),
          t("На картинке можно написать текст — он хранится отдельно, и картинка под ним не портится.", "A text can be written on a picture — it is kept apart, and the picture under it is not spoilt."),
          t("Правая кнопка мыши на картинке открывает меню: сдвинуть картинку, удалить её или подписать.", "The right mouse button on a picture opens a menu: move the picture, delete it or write on it.")}},
    };
    // Inside this loop t is the note and hides the Words object of the same name. The texts were
    // already chosen when the list was built, so no translation is needed here.
    for (const PlainData &t : plainTexts) {
        if (!writeFile(res.filePath(t.name), writePlainTextFile(t.font, t.lines)))
            return 1;
    }
    if (!writeFile(res.filePath(QStringLiteral("MRb001")), writeRtf(formattedText(t)))
        || !writeFile(res.filePath(QStringLiteral("MRb002")), writeRtf(fontsAndColours(t))))
        return 1;

    PictureRecord first;
    first.picture = landscape();
    first.text = t("Лето в горах", "Summer in the hills");
    // The record holds its font as a description made from a FontSpec, here bold white at 16. The
    // words stay in the text field and are not painted into the image.
    first.textFont = textFontToDescription(FontSpec{QStringLiteral("Liberation Sans"), 16, FontSpec::Bold,
                                                    QColorToColorValue(QColor(0xff, 0xff, 0xff))});
    PictureRecord second;
    second.picture = chart();
    // Both records go into one file in this order, which is how a single node comes to hold two
    // pictures.
    if (!writeFile(res.filePath(QStringLiteral("IMc001")), writePictureRecords({first, second})))
        return 1;

    // Order and depth together give the tree: the two rows of depth 2 after "How a collection is
    // made" lie under it, and the next row of depth 0 opens a new section. The part after "@" must
    // match a file name written above; nothing here compares them.
    const QList<Node> nodes = {
        {0, t("Знакомство", "Getting to know it"), 0, QString()},
        {1, t("О программе", "About the program"), 1, QStringLiteral("MS@MSa001")},
        {1, t("Как устроен сборник", "How a collection is made"), 1, QStringLiteral("MS@MSa002")},
        {2, t("Узлы и разделы", "Nodes and sections"), 2, QStringLiteral("MS@MSa003")},
        {2, t("Данные узла", "A node's data"), 2, QStringLiteral("MS@MSa004")},
        {0, t("Оформление", "Formatting"), 0, QString()},
        {1, t("Форматированный текст", "Formatted text"), 3, QStringLiteral("MR@MRb001")},
        {2, t("Шрифты и цвета", "Fonts and colours"), 3, QStringLiteral("MR@MRb002")},
        {1, t("Простой текст со своим шрифтом", "Plain text in a font of its own"), 1, QStringLiteral("MS@MSa005")},
        {0, t("Картинки", "Pictures"), 0, QString()},
        {1, t("Две картинки", "Two pictures"), 4, QStringLiteral("IM@IMc001")},
        {2, t("О картинках", "About pictures"), 1, QStringLiteral("MS@MSa006")},
    };
    std::vector<TreeFile::Line> lines;
    for (const Node &n : nodes) {
        TreeFile::Line line;
        // Derived from the depth, so the two can't disagree in a row.
        line.topLevel = n.depth == 0;
        line.depth = n.depth;
        line.caption = n.caption;
        line.icon = n.icon;
        line.dataRef = n.dataRef;
        lines.push_back(line);
    }
    return writeFile(folder.filePath(QStringLiteral("SpisTree.txt")), TreeFile::write(lines)) ? 0 : 1;
}
