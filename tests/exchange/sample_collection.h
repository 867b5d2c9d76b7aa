#pragma once

#include "formats/raw_image.h"
#include "formats/rtf_document.h"
#include "model/data_kind.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace sample {

struct Node {
    int depth = 0;
    QString caption;
    DataKind kind = DataKind::None;
    QByteArray data; // the data file's bytes; with a kind but no bytes the data was never saved
};

// A collection in folder, written with the program's own writers: Res, SpisTree.txt and a data
// file a node that has data.
void writeCollection(const QString &folder, const QList<Node> &nodes);

QByteArray plain(const QStringList &lines);
QByteArray formatted(const RtfDocument &document);
struct Picture {
    RawImage image;
    QString text;
};
QByteArray pictures(const QList<Picture> &list);
// A picture of w x h whose pixels differ, so that a mix-up of rows or channels shows.
RawImage gradient(int w, int h, bool alpha = false);
RtfDocument::Run run(const QString &text, bool bold = false, bool italic = false);

// A tree of sections, subsections, every kind of data and awkward captions and texts.
QList<Node> mixedCollection();

// Each node of the collection in folder as a reader sees it, one string a node: its depth and
// caption, its kind, its text (with each character's bold, italic and strike-out for a
// formatted text), its pictures with their texts and pixels.
QStringList describe(const QString &folder);

} // namespace sample
