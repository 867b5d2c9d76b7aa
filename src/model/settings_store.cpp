#include "model/settings_store.h"

#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>

QString SettingsFilePath()
{
    return ProgramFilePath(QStringLiteral("Sett"));
}

int ReadSettingsFile(SettingsFile &values, const QString &path)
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
            ReadSettings(values, bytes.left(end + 1));
            return code ? code : 100;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ReadSettings(values, bytes);
    return 0;
}

int SaveSettingsFile(const SettingsFile &values, const QString &path, const SettingsWindowFields *openWindowFields)
{
    const QStringList lines = BuildSettingsLines(values, openWindowFields);
    if (lines.isEmpty())
        return 0;
    return WriteFileWhole(path, SettingsFileBytes(lines));
}

QString DefaultDataFolder()
{
    return QDir(ProgramFolder()).filePath(QStringLiteral("DataA"));
}

void ApplyDefaultDataFolder(SettingsFile &values)
{
    if (values.path_data.isEmpty())
        values.path_data = DefaultDataFolder();
}
