// Reads arbitrary bytes as a settings file; what is read once must survive a write and a re-read.
#include "formats/settings_file.h"
#include "formats/text_file_lines.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SettingsFile first;
    readSettings(first, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    SettingsFile second;
    readSettings(second, joinTextFileLines(buildSettingsLines(first, nullptr), kSettingsLineEnd));
    SettingsFile third;
    readSettings(third, joinTextFileLines(buildSettingsLines(second, nullptr), kSettingsLineEnd));
    if (!(second == third))
        std::abort();
    return 0;
}
