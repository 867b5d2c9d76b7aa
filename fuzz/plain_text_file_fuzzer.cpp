// Reads arbitrary bytes as a plain-text data file; writing what was read must read back the same.
#include "formats/plain_text_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PlainTextFile read = readPlainTextFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const FontSpec font = read.font.value_or(FontSpec{});
    const PlainTextFile again = readPlainTextFile(writePlainTextFile(font, read.lines));
    if (!again.font || !(*again.font == font) || again.lines != read.lines)
        std::abort();
    if (readPlainTextFile(QByteArray("@&|a|1|0|clBlack\r\n") + writePlainTextExport(read.lines)).lines != read.lines)
        std::abort();
    return 0;
}
