#pragma once

#include "exchange/exchange_error.h"
#include "exchange/exchange_note.h"
#include "formats/raw_image.h"
#include "formats/rtf_document.h"
#include "model/data_kind.h"

#include <QStringList>
#include <optional>
#include <vector>

// What one node of another notebook carries: a text of either kind, pictures, or neither.
struct ImportedData {
    DataKind textKind = DataKind::None; // PlainText or FormattedText when there is a text
    QStringList plainLines;
    RtfDocument formatted;
    struct Picture {
        RawImage image;
        QString text; // written on the picture, in the default text font
    };
    QList<Picture> pictures;
};

// A new collection made with the program's own writers: the folder, its Res, a data file a
// node, each written whole and safely, and the tree file last. Nodes come in any order of
// parents; the tree file is written depth-first at the end.
class CollectionBuilder {
public:
    // Refuses a folder that exists; makes it with its Res.
    ExchangeError create(const QString &folder);

    // A node without data, the last child of parent (-1: a section). A caption the tree file
    // cannot carry ("|", line ends, control characters) is mended, and so is a node deeper
    // than the program opens (it goes to the deepest level), each with a note.
    int addNode(int parent, const QString &caption);
    // Adds a node of another notebook with its data, as our nodes can carry it: a section or a
    // node that will have children gets its text as a first child named after it; pictures go
    // into an image node after the text. Returns the node the children go under.
    int addNodeWithData(int parent, const QString &caption, const ImportedData &data, bool hasChildren);

    // Writes the tree file. After an error the folder is removed again: it was ours alone.
    ExchangeError finish();
    void abandon();

    const ExchangeError &error() const { return m_error; }
    ExchangeNotes &notes() { return m_notes; }
    QString path(int node) const;
    qint64 nodeCount() const { return qint64(m_nodes.size()); }

private:
    struct Node {
        int parent;
        int depth;
        QString caption;
        QString dataRef;
        int icon;
        std::vector<int> children;
    };
    bool writeData(int node, DataKind kind, const QByteArray &bytes);
    int addText(int parent, const QString &caption, const ImportedData &data);
    int addPictures(int parent, const QString &caption, const QList<ImportedData::Picture> &pictures);

    QString m_folder;
    std::vector<Node> m_nodes;
    std::vector<int> m_sections;
    ExchangeError m_error;
    ExchangeNotes m_notes;
};
