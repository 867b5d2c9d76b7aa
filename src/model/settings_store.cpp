#include "model/settings_store.h"

#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>

SettingsFile &settings()
{
    static SettingsFile values;
    return values;
}

QString SettingsFilePath()
{
    return ProgramFilePath(QStringLiteral("Sett"));
}

int ReadSettings(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return 0;
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return FileErrorCode(file, errno);
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        errno = 0;
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) {
            // Keep the whole lines that came before the failure.
            const int code = FileErrorCode(file, errno);
            const qsizetype end = std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n'));
            ReadSettings(settings(), bytes.left(end + 1));
            return code ? code : 100;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ReadSettings(settings(), bytes);
    return 0;
}

int SaveSettings(const QString &path, const SettingsWindowFields *openWindowFields)
{
    const QStringList lines = BuildSettingsLines(settings(), openWindowFields);
    if (lines.isEmpty())
        return 0;
    return WriteFileWhole(path, SettingsFileBytes(lines));
}

QString DefaultDataFolder()
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("DataA"));
}

void ApplyDefaultDataFolder()
{
    if (settings().path_data.isEmpty())
        settings().path_data = DefaultDataFolder();
}
