// Reads arbitrary bytes as a settings file; what is read once must survive a write and a re-read.
#include "formats/settings_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SettingsFile first;
    ReadSettings(first, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    SettingsFile second;
    ReadSettings(second, SettingsFileBytes(BuildSettingsLines(first, nullptr)));
    SettingsFile third;
    ReadSettings(third, SettingsFileBytes(BuildSettingsLines(second, nullptr)));
    if (!(second == third))
        std::abort();
    return 0;
}
