#include "model/settings_store.h"

#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>

QString settingsFilePath()
{
    return programFilePath(QStringLiteral("Sett"));
}

int readSettingsFile(SettingsFile &values, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return 0;
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fileErrorCode(file, errno);
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        errno = 0;
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) {
            // Keep the whole lines that came before the failure.
            const int code = fileErrorCode(file, errno);
            const qsizetype end = std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n'));
            readSettings(values, bytes.left(end + 1));
            return code ? code : FileError::ReadFailed;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    readSettings(values, bytes);
    return 0;
}

int saveSettingsFile(const SettingsFile &values, const QString &path, const SettingsWindowFields *openWindowFields)
{
    const QStringList lines = buildSettingsLines(values, openWindowFields);
    if (lines.isEmpty())
        return 0;
    return writeFileWhole(path, joinTextFileLines(lines, kSettingsLineEnd));
}

QString defaultDataFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("DataA"));
}

void applyDefaultDataFolder(SettingsFile &values)
{
    if (values.path_data.isEmpty())
        values.path_data = defaultDataFolder();
}
