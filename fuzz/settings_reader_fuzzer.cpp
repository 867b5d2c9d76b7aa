// Reads arbitrary bytes as a settings file; what is read once must survive a write and a re-read.
#include "formats/settings_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SettingsFile first;
    readSettings(first, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    SettingsFile second;
    readSettings(second, settingsFileBytes(buildSettingsLines(first, nullptr)));
    SettingsFile third;
    readSettings(third, settingsFileBytes(buildSettingsLines(second, nullptr)));
    if (!(second == third))
        std::abort();
    return 0;
}
