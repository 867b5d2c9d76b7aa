// Reads arbitrary bytes as a tree file. What was read must write and read back unchanged; the
// model must write a file that loads back to the same file (not always the bytes of the lines:
// a depth jump onto an earlier section's node moves the line under that node); a few tree edits
// chosen from the input must leave a tree that still writes a well-formed file. Read in pieces of
// sizes chosen from the input, the file must give the same lines and the same end.
#include "formats/tree_file.h"
#include "formats/tree_file_scanner.h"
#include "model/editable_collection_model.h"

#include <cstdlib>
#include <random>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameLines(const std::vector<TreeFile::Line> &a, const std::vector<TreeFile::Line> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].topLevel != b[i].topLevel || a[i].depth != b[i].depth || a[i].caption != b[i].caption
            || a[i].icon != b[i].icon || a[i].dataRef != b[i].dataRef || a[i].parent != b[i].parent)
            return false;
    }
    return true;
}

std::vector<TreeNode *> allNodes(const CollectionModel &model)
{
    std::vector<TreeNode *> out;
    std::vector<TreeNode *> pending;
    for (int i = model.sectionCount() - 1; i >= 0; --i)
        pending.push_back(model.section(i));
    while (!pending.empty()) {
        TreeNode *n = pending.back();
        pending.pop_back();
        out.push_back(n);
        for (int i = n->childCount() - 1; i >= 0; --i)
            pending.push_back(n->child(i));
    }
    return out;
}

void edit(EditableCollectionModel &model, std::minstd_rand &rng)
{
    const std::vector<TreeNode *> nodes = allNodes(model);
    TreeNode *node = nodes.empty() ? nullptr : nodes[rng() % nodes.size()];
    switch (rng() % 9) {
    case 0: model.addSection(); break;
    case 1: model.addSubsection(node); break;
    case 2: model.moveUp(node); break;
    case 3: model.moveDown(node); break;
    case 4: model.cut(node); break;
    case 5: model.paste(node); break;
    case 6: model.removeNode(node); break;
    case 7: model.setNodeData(node, DataKind(int(rng() % 3))); break;
    default: model.rename(node, QStringLiteral("x")); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TreeFile::Content content = TreeFile::read(bytes);
    const QByteArray written = TreeFile::write(content.lines);
    const TreeFile::Content again = TreeFile::read(written);
    check(again.complete() && sameLines(content.lines, again.lines));

    std::minstd_rand cuts(uint32_t(size) * 2654435761u | 1u);
    std::vector<TreeFile::Line> inPieces;
    TreeFileScanner scanner([&inPieces](const TreeFile::LineBytes &l) {
        inPieces.push_back({l.topLevel, l.depth, TreeFile::decodeField(l.caption), l.icon,
                            TreeFile::decodeField(l.dataRef), l.parent});
    });
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype piece = std::min<qsizetype>(bytes.size() - at, qsizetype(1 + cuts() % 7));
        scanner.feed(QByteArrayView(bytes).sliced(at, piece));
        at += piece;
    }
    const TreeFile::Content scanned = scanner.finish();
    check(sameLines(inPieces, content.lines) && scanned.errorLine == content.errorLine
          && scanned.problem.reason == content.problem.reason && scanned.problem.line == content.problem.line);

    EditableCollectionModel model;
    const auto loaded = model.load(bytes);
    check(loaded.errorLine == content.errorLine);
    check(model.nodeCount() == qsizetype(content.lines.size()));
    const QByteArray fromModel = model.treeFileBytes();
    EditableCollectionModel other;
    check(other.load(fromModel).ok());
    check(other.treeFileBytes() == fromModel);

    std::minstd_rand rng(uint32_t(qHash(bytes)) | 1u);
    for (int i = 0; i < 8; ++i)
        edit(model, rng);
    const TreeFile::Content edited = TreeFile::read(model.treeFileBytes());
    check(edited.complete());
    check(qsizetype(edited.lines.size()) == model.nodeCount());
    return 0;
}
