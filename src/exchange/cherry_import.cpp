/*
 * Turns a parsed notebook into a new collection. importCherryTree reads the document, creates the
 * target, counts the nodes for the progress, then walks the tree and adds each node under the one
 * made for its parent. For each node convert merges the text with the objects by character offset,
 * gathering the characters in a TextBuilder, and returns the data with notes on what was changed
 * or dropped. Reading comes before creating, so a document that is refused leaves nothing begun.
 */
#include "exchange/cherry_import.h"

#include "exchange/cherry_document.h"
#include "exchange/collection_builder.h"
#include "exchange/picture_files.h"

namespace {

struct Converted {
    ImportedData data;
    ExchangeNotes notes;
};

// Builds the text a character at a time, so that the objects land at their offsets.
class TextBuilder {
public:
    void append(QStringView text, const RtfCharFormat &format, RtfDocument::Alignment alignment)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n')) {
                m_doc.paragraphs.append(RtfDocument::Paragraph{});
                continue;
            }
            if (m_doc.paragraphs.isEmpty())
                m_doc.paragraphs.append(RtfDocument::Paragraph{});
            RtfDocument::Paragraph &p = m_doc.paragraphs.last();
            // The file marks the spans of a paragraph that is not left-aligned.
            if (alignment != RtfDocument::Alignment::Left)
                p.alignment = alignment;
            // Characters come one by one, so equal formats must join the last run; otherwise each
            // character would become a run of its own.
            if (!p.runs.isEmpty() && p.runs.last().format == format)
                p.runs.last().text += c;
            else
                p.runs.append({QString(c), format});
        }
    }
    // Starts a line unless the text is at the start of one.
    void lineBreak()
    {
        if (!m_doc.paragraphs.isEmpty() && !m_doc.paragraphs.last().runs.isEmpty())
            m_doc.paragraphs.append(RtfDocument::Paragraph{});
    }
    const RtfDocument &document() const { return m_doc; }

private:
    RtfDocument m_doc;
};

// Splits the link at its first space and sets web for "webs" alone. File and folder targets are
// Base64 of a UTF-8 path; a node link keeps its kind in front, so "node 12 top" comes back
// unchanged.
QString linkTarget(const QString &link, bool *web)
{
    const QString kind = link.section(QLatin1Char(' '), 0, 0);
    const QString rest = link.section(QLatin1Char(' '), 1);
    *web = kind == QLatin1String("webs");
    if (kind == QLatin1String("file") || kind == QLatin1String("fold"))
        return QString::fromUtf8(QByteArray::fromBase64(rest.toLatin1()));
    if (kind == QLatin1String("node"))
        return QStringLiteral("node ") + rest;
    return rest;
}

Converted convert(const CherryNode &node, const QString &where)
{
    Converted out;
    TextBuilder text;
    RtfCharFormat fixed;
    fixed.face = QStringLiteral("Liberation Mono");
    // Counts as the document does: one for each character of its text and one for each object.
    // Line breaks, table text and link targets added here must not move it, or later objects would
    // land too early.
    qint64 position = 0;
    qsizetype next = 0;
    // Needs the objects sorted by offset, as both readers leave them. With text "abcd" and objects
    // at 2 and 3, position is 2 after "ab"; the first object makes it 3, which lets the second
    // follow at once, and "c" comes after both.
    const auto placeObjects = [&](bool all) {
        while (next < node.objects.size() && (all || node.objects[next].offset <= position)) {
            const CherryNode::Object &o = node.objects[next++];
            ++position;
            switch (o.kind) {
            case CherryNode::Object::Kind::Picture: {
                DecodedPicture decoded = decodePicture(o.png);
                // A picture that cannot be decoded costs only a note; the rest of the node is
                // still converted.
                if (decoded.image.isNull())
                    out.notes.append({where, ExchangeNote::Kind::PictureUnreadable, decoded.problem});
                else
                    out.data.pictures.append({decoded.image, {}});
                break;
            }
            case CherryNode::Object::Kind::Table:
                text.lineBreak();
                // The line end after each row also makes the text behind the table start on a line
                // of its own.
                for (const QStringList &row : o.rows)
                    text.append(row.join(QLatin1Char('\t')) + QLatin1Char('\n'), RtfCharFormat{}, {});
                out.notes.append({where, ExchangeNote::Kind::TableAsText, {}});
                break;
            case CherryNode::Object::Kind::CodeBox:
                text.lineBreak();
                text.append(o.text + QLatin1Char('\n'), fixed, {});
                out.notes.append({where, ExchangeNote::Kind::CodeBoxAsText, {}});
                break;
            case CherryNode::Object::Kind::Anchor:
                out.notes.append({where, ExchangeNote::Kind::AnchorDropped, o.text});
                break;
            case CherryNode::Object::Kind::File:
                out.notes.append({where, ExchangeNote::Kind::FileDropped, o.text});
                break;
            }
        }
    };
    QString plain; // the text alone, to tell an empty one
    for (const CherryNode::Span &span : node.spans) {
        const RtfCharFormat format = node.kind == CherryNode::Kind::Code ? fixed : span.format;
        // Offsets count characters, a pair of surrogates as one.
        const QString &t = span.text;
        qsizetype i = 0;
        while (i < t.size()) {
            placeObjects(false);
            // A character outside the basic plane is two QChars but moves position by one; half a
            // pair standing alone counts as one character too.
            const qsizetype n = t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
            text.append(QStringView(t).mid(i, n), format, span.alignment);
            i += n;
            ++position;
        }
        plain += t;
        if (!span.link.isEmpty()) {
            bool web = false;
            const QString target = linkTarget(span.link, &web);
            // Only a web address is written into the text, and only when the text is not that
            // address already. The targets of other links are kept in the note alone.
            if (web && target != t.trimmed())
                text.append(QStringLiteral(" (") + target + QLatin1Char(')'), format, span.alignment);
            out.notes.append({where, ExchangeNote::Kind::LinkAsText, target});
        }
    }
    // Places what is left: objects at or past the end of the text, and those of a node without
    // text.
    placeObjects(true);

    RtfDocument doc = text.document();
    // A line end opens a paragraph at once, so text that closes with line ends leaves empty
    // paragraphs behind it.
    while (!doc.paragraphs.isEmpty() && doc.paragraphs.last().runs.isEmpty())
        doc.paragraphs.removeLast();
    // A node with pictures alone leaves here with its pictures and notes, and no text kind set.
    if (doc.plainText().trimmed().isEmpty())
        return out;
    if (node.kind == CherryNode::Kind::Rich) {
        out.data.textKind = DataKind::FormattedText;
        out.data.formatted = doc;
    } else {
        out.data.textKind = DataKind::PlainText;
        QString lines = doc.plainText();
        lines.chop(1);
        out.data.plainLines = lines.split(QLatin1Char('\n'));
    }
    return out;
}

} // namespace

ImportResult importCherryTree(const QString &file, const QString &newFolder, const ExchangeProgress &progress)
{
    ImportResult result;
    const CherryDocument doc = readCherryFile(file);
    if ((result.error = doc.error).isSet())
        return result;
    CollectionBuilder builder;
    if ((result.error = builder.create(newFolder)).isSet())
        return result;
    if (doc.tooDeep > 0)
        builder.notes().append({{}, ExchangeNote::Kind::DeepNodesDropped, QString::number(doc.tooDeep)});

    // Counted beforehand because progress wants the total from its first call. The stack holds
    // pointers into doc, which stays unchanged until the end.
    qint64 total = 0;
    std::vector<const CherryNode *> count;
    for (const CherryNode &n : doc.nodes)
        count.push_back(&n);
    while (!count.empty()) {
        const CherryNode *n = count.back();
        count.pop_back();
        ++total;
        for (const CherryNode &c : n->children)
            count.push_back(&c);
    }

    // Depth-first with a stack: a node, then its children under the node made for it.
    std::vector<std::pair<const CherryNode *, int>> work;
    // Pushed in reverse, so that the first node is popped first and the document's order is kept.
    // The parent -1 stands for the top level.
    for (auto it = doc.nodes.rbegin(); it != doc.nodes.rend(); ++it)
        work.push_back({&*it, -1});
    qint64 done = 0;
    while (!work.empty()) {
        const auto [node, parent] = work.back();
        work.pop_back();
        // Asked before each node with the number already done; false abandons the collection, and
        // finish() is not reached. Without a progress function nothing can cancel.
        if (progress && !progress(done, total)) {
            builder.abandon();
            result.error = {ExchangeError::Kind::Cancelled, {}, {}};
            return result;
        }
        ++done;
        const QString where = (parent >= 0 ? builder.path(parent) + QLatin1Char('/') : QString()) + node->name;
        Converted converted = convert(*node, where);
        builder.notes().append(converted.notes);
        // The node is added before its children are pushed, since they need its index as their
        // parent. The last argument tells the builder whether children will follow.
        const int made = builder.addNodeWithData(parent, node->name, converted.data, !node->children.empty());
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            work.push_back({&*it, made});
    }
    // The answer to this last call is ignored: from here the import can no longer be cancelled.
    if (progress)
        progress(total, total);
    // Notes and node count are handed over even when finishing fails.
    result.error = builder.finish();
    result.notes = builder.notes();
    result.nodes = builder.nodeCount();
    return result;
}
