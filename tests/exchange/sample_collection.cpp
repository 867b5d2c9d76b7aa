/*
 * Builds collections on disk for the exchange tests and turns a collection back into comparable
 * text. The small makers produce a node's data bytes, mixedCollection() joins them into a tree,
 * writeCollection() puts a tree into a folder, and describe() reads a folder through
 * readExportSource() and readNodeContent(). The description leaves out the names of data files, so
 * two folders can be compared by what they hold. Failed checks are reported to the running test.
 */
#include "exchange/sample_collection.h"

#include "exchange/picture_files.h"
#include "formats/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/rtf_writer.h"
#include "formats/tree_file.h"
#include "exchange/export_source.h"
#include "exchange/node_content.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace sample {

void writeCollection(const QString &folder, const QList<Node> &nodes)
{
    // ASSERT_TRUE returns from this function alone: after a failure the calling test goes on, with
    // a collection that is not whole.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Res")));
    std::vector<TreeFile::Line> lines;
    int number = 0;
    for (const Node &n : nodes) {
        TreeFile::Line line;
        line.topLevel = n.depth == 0;
        line.depth = n.depth;
        line.caption = n.caption;
        line.icon = n.depth == 0 ? 0 : dataKindIcon(n.kind);
        if (n.kind != DataKind::None) {
            // With null data the reference stays at the kind's code and "@", and no file is made.
            // Data that is empty but not null does get a file.
            line.dataRef = dataKindCode(n.kind) + QLatin1Char('@');
            if (!n.data.isNull()) {
                // One counter serves all kinds and moves only for a node with data: in
                // mixedCollection() the first three data files end in x001, x002 and x003,
                // "Пустой" takes no number and "Повтор" ends in x004.
                const QString name = dataKindCode(n.kind) + QStringLiteral("x%1").arg(++number, 3, 10, QLatin1Char('0'));
                line.dataRef += name;
                QFile f(folder + QStringLiteral("/Res/") + name);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(n.data);
            }
        }
        lines.push_back(line);
    }
    QFile tree(folder + QStringLiteral("/SpisTree.txt"));
    ASSERT_TRUE(tree.open(QIODevice::WriteOnly));
    tree.write(TreeFile::write(lines));
}

QByteArray plain(const QStringList &lines)
{
    return writePlainTextFile(FontSpec{QStringLiteral("Liberation Mono"), 11, FontSpec::Bold, 0x0000ff}, lines);
}

QByteArray formatted(const RtfDocument &document) { return writeRtf(document); }

QByteArray pictures(const QList<Picture> &list)
{
    QByteArray out;
    for (const Picture &p : list) {
        // Each head is followed at once by its BMP bytes, with nothing added between records. A
        // picture without a text passes a null string in place of the font as well.
        out += writePictureRecordHead(std::nullopt, p.image.size, p.text.isEmpty() ? QString() : QStringLiteral("Arial@12@clRed@1"), p.text);
        out += writeBmp(p.image);
    }
    return out;
}

RawImage gradient(int w, int h, bool alpha)
{
    RawImage image;
    image.size = QSize(w, h);
    image.alpha = alpha;
    image.pixels.reset(new quint32[size_t(w) * size_t(h)]);
    // Opaque (1, 1) is 0xff323c28, from red 50, green 60 and blue 40. The channels are joined
    // without masks, so red keeps to its byte up to x = 5, green up to y = 4 and blue up to x + y
    // = 12. With alpha, the column x = 0 is fully transparent.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.pixels[size_t(y * w + x)] = quint32(alpha ? (x * 40) & 0xff : 0xff) << 24 | quint32(x * 50) << 16
                                               | quint32(y * 60) << 8 | quint32((x + y) * 20);
    }
    return image;
}

RtfDocument::Run run(const QString &text, bool bold, bool italic)
{
    RtfDocument::Run r;
    r.text = text;
    r.format.bold = bold;
    r.format.italic = italic;
    return r;
}

// Depth alone ties a node to its parent, so the order matters: "Картинки" at depth 2 belongs to
// "Папка" just before it. "Повтор" and "повтор" differ only in case, for exports that name files
// by caption.
QList<Node> mixedCollection()
{
    RtfDocument doc;
    RtfDocument::Paragraph p1;
    p1.runs = {run(QStringLiteral("Обычный ")), run(QStringLiteral("жирный"), true),
               run(QStringLiteral(" и ")), run(QStringLiteral("курсив"), false, true)};
    RtfDocument::Run red = run(QStringLiteral("красный <b>&amp;"));
    red.format.color = RtfColor(200, 0, 0);
    red.format.pointSize = 18;
    red.format.face = QStringLiteral("Liberation Serif");
    RtfDocument::Paragraph p2;
    // U+2028 breaks the line inside the paragraph, so p2 stays one paragraph.
    p2.runs = {red, run(QStringLiteral("\u2028вторая строка абзаца"))};
    p2.alignment = RtfDocument::Alignment::Center;
    doc.paragraphs = {p1, RtfDocument::Paragraph{}, p2};

    return {
        {0, QStringLiteral("Раздел"), DataKind::None, {}},
        {1, QStringLiteral("Простой"), DataKind::PlainText,
         plain({QStringLiteral("первая <строка> & \"кавычки\""), QString(), QStringLiteral("  отступ\tтаб"),
                QStringLiteral("упр\x01символ")})},
        {1, QStringLiteral("Формат"), DataKind::FormattedText, formatted(doc)},
        {1, QStringLiteral("Папка"), DataKind::None, {}},
        {2, QStringLiteral("Картинки"), DataKind::Images,
         pictures({{gradient(3, 2), QStringLiteral("подпись")}, {gradient(2, 3, true), {}}})},
        {2, QStringLiteral("Пустой"), DataKind::PlainText, {}},
        {0, QStringLiteral("a/b:c*?\"<>\\ "), DataKind::None, {}},
        {1, QStringLiteral("Повтор"), DataKind::PlainText, plain({QStringLiteral("один")})},
        {1, QStringLiteral("повтор"), DataKind::PlainText, plain({QStringLiteral("два")})},
        {1, QStringLiteral(".."), DataKind::None, {}},
        {1, QStringLiteral("CON"), DataKind::None, {}},
        {0, QString(), DataKind::None, {}},
    };
}

// A node as a reader of the collection sees it: where it is, what it is called, its kind, its
// text line by line with each character's bold and italic, its pictures with their texts.
QStringList describe(const QString &folder)
{
    ExchangeError error;
    QString damage;
    const ExportSource source = readExportSource(folder, QStringLiteral("SpisTree.txt"), &error, &damage);
    EXPECT_FALSE(error.isSet());
    QStringList out;
    ExchangeNotes notes;
    for (const TreeFile::Line &line : source.lines) {
        // Only the part of the reference before "@" goes in, since equal collections may number
        // their data files differently.
        QString d = QString(line.depth * 2, QLatin1Char(' ')) + line.caption + QLatin1Char('|')
                    + line.dataRef.section(QLatin1Char('@'), 0, 0);
        const NodeContent c = readNodeContent(folder, line.dataRef, line.caption, notes);
        if (c.kind == DataKind::PlainText)
            d += QLatin1Char('|') + c.plainLines.join(QLatin1Char('\n'));
        if (c.kind == DataKind::FormattedText) {
            QString text = c.formatted.plainText();
            // Texts that differ only in newlines at their end are described alike.
            while (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            d += QLatin1Char('|') + text + QLatin1Char('|');
            for (const RtfDocument::Paragraph &p : c.formatted.paragraphs) {
                // The digit adds 1 for bold, 2 for italic and 4 for strike-out: "жирный" gives
                // 111111, and a bold italic letter would give 3. Going by character, it does not
                // depend on how the text is cut into runs.
                for (const RtfDocument::Run &r : p.runs) {
                    for (const QChar ch : r.text) {
                        if (!ch.isSpace())
                            d += QChar(u'0' + (r.format.bold ? 1 : 0) + (r.format.italic ? 2 : 0)
                                       + (r.format.strikeOut ? 4 : 0));
                    }
                }
            }
        }
        for (const auto &p : c.pictures.records) {
            d += QStringLiteral("|%1x%2 %3 ").arg(p.picture.size.width()).arg(p.picture.size.height()).arg(p.text);
            // The hex has no leading zeros, so the comma is what keeps neighbouring pixels apart.
            for (int i = 0; i < p.picture.size.width() * p.picture.size.height(); ++i)
                d += QString::number(p.picture.pixels[size_t(i)], 16) + QLatin1Char(',');
        }
        out.append(d);
    }
    // Every node's read shares these notes, so a single one fails the test even when the texts
    // agree.
    EXPECT_TRUE(notes.isEmpty());
    return out;
}

} // namespace sample
