// Reads arbitrary bytes as a CherryTree XML document and as the text of a node; neither may crash.
#include "exchange/cherry_document.h"
#include "exchange/picture_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CherryDocument doc = readCherryXml(bytes, QStringLiteral("fuzz.ctd"));
    for (const CherryNode &n : doc.nodes) {
        for (const CherryNode::Object &o : n.objects)
            decodePicture(o.png, 1'000'000);
    }
    QList<CherryNode::Span> spans;
    readCherrySpans(bytes, &spans);
    readCherryTable(bytes);
    decodePicture(bytes, 1'000'000);
    return 0;
}
