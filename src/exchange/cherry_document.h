#pragma once

#include "exchange/exchange_error.h"
#include "formats/rtf_document.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

// A document of the CherryTree notebook as its two forms hold it, the XML form (.ctd) and the
// SQLite form (.ctb): a tree of nodes, each a rich text, a plain text or a code text, with
// pictures, tables, code boxes, anchors and embedded files standing at character offsets of
// the text (each of them takes one character there).
struct CherryNode {
    enum class Kind { Rich, Plain, Code };
    struct Span {
        QString text;
        RtfCharFormat format;
        RtfDocument::Alignment alignment = RtfDocument::Alignment::Left;
        QString link; // as the file holds it: "webs URL", "file B64", "fold B64", "node ID [anchor]"
    };
    struct Object {
        enum class Kind { Picture, Table, CodeBox, Anchor, File };
        Kind kind = Kind::Picture;
        qint64 offset = 0;
        QByteArray png;           // a picture's PNG
        QList<QStringList> rows;  // a table's cells
        QString text;             // a code box's text, an anchor's or a file's name
    };

    QString name;
    Kind kind = Kind::Rich;
    QList<Span> spans;     // the text; plain and code texts are one span without format
    QList<Object> objects; // in order of their offsets
    std::vector<CherryNode> children;
};

struct CherryDocument {
    std::vector<CherryNode> nodes; // the top-level nodes
    ExchangeError error;
    // Nodes below the deepest level the program opens, left out (with their subtrees): they
    // would be read, and dropped again, by a recursion as deep as they are.
    qint64 tooDeep = 0;
};

// The deepest level of a document that is read.
inline constexpr int kCherryDepthLimit = 1000;

// Which form the file is by its first bytes; a protected document (a 7-Zip archive, .ctz or
// .ctx) is refused, and so is anything else.
CherryDocument readCherryFile(const QString &path);
CherryDocument readCherryXml(const QByteArray &bytes, const QString &path);
CherryDocument readCherrySqlite(const QString &path);

// The rich_text elements of one node's text, from the XML of either form; false when it is not
// well-formed XML.
bool readCherrySpans(const QByteArray &xml, QList<CherryNode::Span> *spans);
// The rows of a table element.
QList<QStringList> readCherryTable(const QByteArray &xml);
