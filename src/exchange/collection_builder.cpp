/*
 * Builds a new collection on disk from nodes handed over one at a time. A data file is written as
 * soon as its node is added, while the tree stays in memory as a vector whose nodes refer to each
 * other by index. create() comes first, then the adding calls, a parent before its children, and
 * finish() last. The first write error stays in m_error: later data writes do nothing, and
 * finish() reports it and removes the folder.
 */
#include "exchange/collection_builder.h"

#include "exchange/picture_files.h"
#include "formats/picture_records.h"
#include "formats/plain_text_file.h"
#include "formats/rtf_writer.h"
#include "formats/tree_file.h"
#include "model/collection_folder.h"
#include "model/collection_model.h"
#include "platform/safe_file.h"
#include "texts/texts.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Swaps characters one for one, so the length stays the same: "a|b" becomes "a¦b", and a tab
// becomes a blank. The flag comes from comparing the result with the caption.
QString mendedCaption(const QString &caption, bool *changed)
{
    QString out;
    out.reserve(caption.size());
    for (const QChar c : caption) {
        if (c == QLatin1Char('|'))
            out += QChar(0x00a6); // ¦ looks like what was meant
        else if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c.unicode() == 0x7f)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    *changed = out != caption;
    return out;
}

} // namespace

ExchangeError CollectionBuilder::create(const QString &folder)
{
    m_folder = folder;
    const QFileInfo info(folder);
    // exists() follows a link, so a link whose target is gone counts as absent; isSymLink()
    // catches that one.
    if (info.exists() || info.isSymLink())
        return m_error = {ExchangeError::Kind::NewFolderExists, folder, {}};
    // mkpath() also makes missing folders above this one, and abandon() does not take those away.
    if (!QDir().mkpath(folder) || !QDir(folder).mkdir(CollectionFolder::resFolderName()))
        return m_error = {ExchangeError::Kind::CannotWrite, folder, QStringLiteral("the folder cannot be made")};
    return {};
}

QString CollectionBuilder::path(int node) const
{
    QStringList parts;
    for (int i = node; i >= 0; i = m_nodes[size_t(i)].parent)
        parts.prepend(m_nodes[size_t(i)].caption);
    return parts.join(QLatin1Char('/'));
}

// An id is an index into m_nodes and stays valid because nodes are only appended; parent has to be
// such an id or negative.
int CollectionBuilder::addNode(int parent, const QString &caption)
{
    bool changed = false;
    const QString mended = mendedCaption(caption, &changed);
    int depth = parent < 0 ? 0 : m_nodes[size_t(parent)].depth + 1;
    bool tooDeep = false;
    // A parent already at kDepthLimit would put the node one level too deep, so the node becomes a
    // sibling of that parent instead.
    while (depth > CollectionModel::kDepthLimit) {
        parent = m_nodes[size_t(parent)].parent;
        --depth;
        tooDeep = true;
    }
    const int id = int(m_nodes.size());
    m_nodes.push_back({parent, depth, mended, {}, parent < 0 ? int(IconSection) : int(IconSubsection), {}});
    if (parent < 0)
        m_sections.push_back(id);
    else
        m_nodes[size_t(parent)].children.push_back(id);
    // path() walks m_nodes, so the notes have to wait until the node is stored under its final
    // parent.
    if (changed)
        m_notes.append({path(id), ExchangeNote::Kind::CaptionChanged, caption});
    if (tooDeep)
        m_notes.append({path(id), ExchangeNote::Kind::TooDeep, {}});
    return id;
}

// The node gets its reference and icon only after the file is written, so a failed write leaves it
// without data. Callers may ignore the result, since the error waits in m_error for finish().
bool CollectionBuilder::writeData(int node, DataKind kind, const QByteArray &bytes)
{
    if (m_error.isSet())
        return false;
    const QString code = dataKindCode(kind);
    const QString name = CollectionFolder::newDataFileName(m_folder, code);
    const QString dataRef = code + QLatin1Char('@') + name;
    const QString file = CollectionFolder::dataFilePath(m_folder, dataRef);
    if (const FileError::Code err = writeFileWhole(file, bytes)) {
        m_error = {ExchangeError::Kind::CannotWrite, file, {}, err};
        return false;
    }
    m_nodes[size_t(node)].dataRef = dataRef;
    m_nodes[size_t(node)].icon = dataKindIcon(kind);
    return true;
}

int CollectionBuilder::addText(int parent, const QString &caption, const ImportedData &data)
{
    const int node = addNode(parent, caption);
    if (data.textKind == DataKind::PlainText)
        writeData(node, DataKind::PlainText, writePlainTextFile(FontSpec{QStringLiteral("Arial")}, data.plainLines));
    else
        writeData(node, DataKind::FormattedText, writeRtf(data.formatted));
    return node;
}

int CollectionBuilder::addPictures(int parent, const QString &caption, const QList<ImportedData::Picture> &pictures)
{
    const int node = addNode(parent, caption);
    QByteArray bytes;
    for (const ImportedData::Picture &picture : pictures) {
        bytes += writePictureRecordHead(std::nullopt, picture.image.size,
                                        picture.text.isEmpty() ? QString() : QStringLiteral("Arial@12@clBlack@0"),
                                        picture.text);
        bytes += writeBmp(picture.image);
    }
    writeData(node, DataKind::Images, bytes);
    return node;
}

// A section "A" with a text and pictures becomes a section "A" without data, with a text child "A"
// and a picture child under the longer caption. A childless node lower down gets no such wrapper:
// its text and its pictures become siblings under parent, and the text node's id is returned.
int CollectionBuilder::addNodeWithData(int parent, const QString &caption, const ImportedData &data, bool hasChildren)
{
    const bool text = data.textKind != DataKind::None;
    const bool pictures = !data.pictures.isEmpty();
    const QString picturesCaption = tx(Txt::import_pictures_caption).arg(caption);
    if (parent < 0 || hasChildren) {
        const int node = addNode(parent, caption);
        if (text)
            addText(node, caption, data);
        if (pictures)
            addPictures(node, text ? picturesCaption : caption, data.pictures);
        return node;
    }
    if (!text && !pictures)
        return addNode(parent, caption);
    int node = -1;
    if (text)
        node = addText(parent, caption, data);
    if (pictures) {
        const int images = addPictures(parent, text ? picturesCaption : caption, data.pictures);
        if (node < 0)
            node = images;
    }
    return node;
}

ExchangeError CollectionBuilder::finish()
{
    if (m_error.isSet()) {
        abandon();
        return m_error;
    }
    std::vector<TreeFile::Line> lines;
    lines.reserve(m_nodes.size());
    // Depth-first, with a stack rather than a recursion.
    std::vector<int> stack(m_sections.rbegin(), m_sections.rend());
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const Node &n = m_nodes[size_t(i)];
        TreeFile::Line line;
        line.topLevel = n.parent < 0;
        line.depth = n.depth;
        line.caption = n.caption;
        line.icon = n.icon;
        line.dataRef = n.dataRef;
        lines.push_back(line);
        // Pushed in reverse so that the first child is popped next: with sections A and B, and a1
        // and a2 under A, the lines come out as A, a1, a2, B.
        stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
    }
    const QString treeFile = CollectionFolder::treeFilePath(m_folder, CollectionFolder::defaultTreeFileName());
    if (const FileError::Code err = writeFileWhole(treeFile, TreeFile::write(lines))) {
        m_error = {ExchangeError::Kind::CannotWrite, treeFile, {}, err};
        abandon();
    }
    return m_error;
}

// Before create() m_folder is empty, and QDir would take that for the current directory. A call
// after a successful finish() deletes the finished collection.
void CollectionBuilder::abandon()
{
    // Only a folder this builder made is removed.
    if (!m_folder.isEmpty() && m_error.kind != ExchangeError::Kind::NewFolderExists)
        QDir(m_folder).removeRecursively();
}
