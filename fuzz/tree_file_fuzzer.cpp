// Reads arbitrary bytes as a tree file; what was read must write and read back unchanged.
#include "formats/tree_file.h"

#include <cstdlib>

namespace {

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TreeFile::Content content = TreeFile::read(bytes);
    const QByteArray written = TreeFile::write(content.lines);
    const TreeFile::Content again = TreeFile::read(written);
    if (!again.complete() || !sameLines(content.lines, again.lines))
        std::abort();
    return 0;
}
