/*
 * Recognises the form of a document by its first bytes and reads the XML form; the SQLite reader
 * borrows the span and table parsing. readCherryXml hands each top-level node to readNode, which
 * calls itself for the children and leaves spans, objects and table rows to spanOf, objectOf and
 * rowsOf. They all move one forward-only reader: each starts on a start element and must use it up
 * to its end element, or the loop of its caller would lose its level.
 */
#include "exchange/cherry_document.h"

#include "platform/safe_file.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace {

// "#rrggbb", or GTK's "#rrrrggggbbbb", of which the high bytes count.
RtfColor colorOf(QStringView text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return {};
    const QStringView hex = text.mid(1);
    // The step is the width of one channel, of which two digits are read: "#ffff80800000" has step
    // 4 and gives ff, 80, 00, that is 255, 128, 0. Any other length gives the default colour.
    const int step = hex.size() == 12 ? 4 : hex.size() == 6 ? 2 : 0;
    if (step == 0)
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int r = hex.mid(0, 2).toInt(&ok1, 16);
    const int g = hex.mid(step, 2).toInt(&ok2, 16);
    const int b = hex.mid(2 * step, 2).toInt(&ok3, 16);
    return ok1 && ok2 && ok3 ? RtfColor(r, g, b) : RtfColor();
}

CherryNode::Span spanOf(QXmlStreamReader &xml)
{
    const QXmlStreamAttributes a = xml.attributes();
    CherryNode::Span span;
    RtfCharFormat &f = span.format;
    f.bold = a.value(QLatin1String("weight")) == QLatin1String("heavy");
    f.italic = a.value(QLatin1String("style")) == QLatin1String("italic");
    // Any value but "none" counts, so a double underline becomes a plain one.
    f.underline = !a.value(QLatin1String("underline")).isEmpty() && a.value(QLatin1String("underline")) != QLatin1String("none");
    f.strikeOut = a.value(QLatin1String("strikethrough")) == QLatin1String("true");
    f.color = colorOf(a.value(QLatin1String("foreground")));
    const QStringView scale = a.value(QLatin1String("scale"));
    static const std::pair<const char *, double> kSizes[] = {{"h1", 24}, {"h2", 20}, {"h3", 17}, {"h4", 15},
                                                             {"h5", 13}, {"h6", 12}, {"small", 9}, {"sup", 8}, {"sub", 8}};
    // A scale that is not in the table leaves the size of the format as it was.
    for (const auto &[name, size] : kSizes) {
        if (scale == QLatin1String(name))
            f.pointSize = size;
    }
    if (a.value(QLatin1String("family")) == QLatin1String("monospace"))
        f.face = QStringLiteral("Liberation Mono");
    const QStringView justification = a.value(QLatin1String("justification"));
    span.alignment = justification == QLatin1String("center") ? RtfDocument::Alignment::Center
                     : justification == QLatin1String("right") ? RtfDocument::Alignment::Right
                     : justification == QLatin1String("fill")  ? RtfDocument::Alignment::Justify
                                                               : RtfDocument::Alignment::Left;
    span.link = a.value(QLatin1String("link")).toString();
    // Leaves the reader on the end tag, as the caller's loop expects. Elements nested in the text
    // add their text instead of raising an error.
    span.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    return span;
}

QList<QStringList> rowsOf(QXmlStreamReader &xml)
{
    QList<QStringList> rows;
    // The loop ends at the end tag of the table. Unknown elements have to be skipped whole, or
    // their children would be taken for rows.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("row")) {
            xml.skipCurrentElement();
            continue;
        }
        QStringList cells;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("cell"))
                cells.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            else
                xml.skipCurrentElement();
        }
        rows.append(cells);
    }
    return rows;
}

CherryNode::Object objectOf(QXmlStreamReader &xml)
{
    CherryNode::Object o;
    const QXmlStreamAttributes a = xml.attributes();
    // A missing or unreadable offset gives 0, which puts the object at the start of the text.
    o.offset = a.value(QLatin1String("char_offset")).toLongLong();
    if (xml.name() == QLatin1String("table")) {
        o.kind = CherryNode::Object::Kind::Table;
        o.rows = rowsOf(xml);
    } else if (xml.name() == QLatin1String("codebox")) {
        o.kind = CherryNode::Object::Kind::CodeBox;
        // Tables and code boxes are known by their element name; what remains is told apart by its
        // attributes, anchor before filename, and is a picture when it has neither.
        o.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (a.hasAttribute(QLatin1String("anchor"))) {
        o.kind = CherryNode::Object::Kind::Anchor;
        o.text = a.value(QLatin1String("anchor")).toString();
        // Nothing has read the element's content here, so it must be skipped to reach the end tag.
        xml.skipCurrentElement();
    } else if (a.hasAttribute(QLatin1String("filename"))) {
        o.kind = CherryNode::Object::Kind::File;
        o.text = a.value(QLatin1String("filename")).toString();
        xml.skipCurrentElement();
    } else {
        o.kind = CherryNode::Object::Kind::Picture;
        // Decoding passes over characters that are not Base64, so line breaks in the data do no
        // harm.
        o.png = QByteArray::fromBase64(xml.readElementText(QXmlStreamReader::IncludeChildElements).toLatin1());
    }
    return o;
}

// A missing prog_lang means rich text here, whereas an empty syntax in the SQLite form means plain
// text.
CherryNode::Kind kindOf(QStringView progLang)
{
    if (progLang.isEmpty() || progLang == QLatin1String("custom-colors"))
        return CherryNode::Kind::Rich;
    return progLang == QLatin1String("plain-text") ? CherryNode::Kind::Plain : CherryNode::Kind::Code;
}

// Reads the node whose start element was just read, and its children, into out.
void readNode(QXmlStreamReader &xml, std::vector<CherryNode> &out, int nesting, qint64 *tooDeep)
{
    CherryNode node;
    // Name and kind are taken before the loop, which moves the reader away from this element's
    // attributes.
    node.name = xml.attributes().value(QLatin1String("name")).toString();
    node.kind = kindOf(xml.attributes().value(QLatin1String("prog_lang")));
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("rich_text")) {
            CherryNode::Span span = spanOf(xml);
            if (node.kind != CherryNode::Kind::Rich) {
                // Only rich nodes keep character formats and links; the text itself stays.
                span.format = RtfCharFormat{};
                span.link.clear();
            }
            node.spans.append(span);
        } else if (name == QLatin1String("encoded_png") || name == QLatin1String("table")
                   || name == QLatin1String("codebox")) {
            node.objects.append(objectOf(xml));
        } else if (name == QLatin1String("node")) {
            // Top nodes have nesting 0, so a child of a node at 999 is the first to be cut. The
            // limit also bounds this recursion and with it the use of the call stack. A cut node
            // counts once, without the nodes below it.
            if (nesting + 1 < kCherryDepthLimit) {
                readNode(xml, node.children, nesting + 1, tooDeep);
            } else {
                ++*tooDeep;
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // The import places objects in one pass and relies on this order; objects at equal offsets
    // stay as the file lists them.
    std::stable_sort(node.objects.begin(), node.objects.end(),
                     [](const CherryNode::Object &a, const CherryNode::Object &b) { return a.offset < b.offset; });
    // Added once its children are complete, so the growth of out moves only finished nodes, and
    // siblings keep the order of the file.
    out.push_back(std::move(node));
}

} // namespace

bool readCherrySpans(const QByteArray &bytes, QList<CherryNode::Span> *spans)
{
    QXmlStreamReader xml(bytes);
    // Enters the root element whatever its name. Empty input has none and counts as a failure.
    if (!xml.readNextStartElement())
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("rich_text"))
            spans->append(spanOf(xml));
        else
            xml.skipCurrentElement();
    }
    // The loop ends on an error just as it does at the end of the element, so only this tells them
    // apart. On false, spans may already hold what came before the error.
    return !xml.hasError();
}

QList<QStringList> readCherryTable(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement())
        return {};
    return rowsOf(xml);
}

CherryDocument readCherryXml(const QByteArray &bytes, const QString &path)
{
    CherryDocument doc;
    QXmlStreamReader xml(bytes);
    // Covers both input that is not XML and XML with another root; the message tells which.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("cherrytree")) {
        doc.error = {ExchangeError::Kind::NotCherryTree, path,
                     xml.hasError() ? xml.errorString() : QStringLiteral("no cherrytree element")};
        return doc;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("node"))
            readNode(xml, doc.nodes, 0, &doc.tooDeep);
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        // What was read before the damage is not a document the user would recognise whole.
        doc.error = {ExchangeError::Kind::NotCherryTree, path,
                     QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())};
        doc.nodes.clear();
    }
    return doc;
}

CherryDocument readCherryFile(const QString &path)
{
    CherryDocument doc;
    QByteArray bytes;
    // Any code but 0 is a failure and travels on in the error.
    if (const FileError::Code code = readFileWhole(path, &bytes)) {
        doc.error = {ExchangeError::Kind::SourceUnreadable, path, {}, code};
        return doc;
    }
    if (bytes.startsWith(QByteArray("7z\xBC\xAF\x27\x1C", 6))) {
        doc.error = {ExchangeError::Kind::PasswordProtected, path, {}};
        return doc;
    }
    // The length is given because the signature ends in a zero byte, which belongs to the 16
    // compared.
    if (bytes.startsWith(QByteArray("SQLite format 3\0", 16))) {
        // SQLite opens the file itself by its path, so the copy in memory is released first.
        bytes.clear();
        return readCherrySqlite(path);
    }
    return readCherryXml(bytes, path);
}
