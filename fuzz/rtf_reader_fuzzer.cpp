// Feeds any bytes to the RTF reader and the plain-text path: neither may crash, hang or leak, both
// must read the same text, and what was read must come back whole through the writer.
// Run: fuzz/build/fuzz/rtf_reader_fuzzer -dict=fuzz/rtf_reader.dict CORPUS_DIR fuzz/corpus/rtf_reader
#include "formats/rtf_plain_text.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfReadResult read = readRtf(bytes);
    const RtfPlainTextResult plain = rtfToPlainText(bytes);
    if (plain.text != read.document.plainText() || plain.status.damaged != read.status.damaged)
        std::abort();

    const RtfReadResult again = readRtf(writeRtf(read.document));
    if (again.status.damaged || again.document.plainText() != read.document.plainText())
        std::abort();
    // A field of no result kept whole inside another reads as nothing once it stands alone; from
    // the second save on, nothing more may change.
    if (!(again.document == read.document) && !(readRtf(writeRtf(again.document)).document == again.document))
        std::abort();
    return 0;
}
