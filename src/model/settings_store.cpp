/*
 * Loads the settings file into a SettingsFile and writes it back whole, keeping per path a record
 * of the bytes last seen there. A complete read and a successful save both renew that record, and
 * the next save passes it on to detect a change from outside. Saving over an existing file
 * therefore needs an earlier read or save of that path in the same run.
 */
#include "model/settings_store.h"

#include "model/document/file_replace.h"
#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {

// What this run last read from or wrote to each settings file, so that a save never puts back
// settings over a file someone else changed meanwhile.
struct SettingsRecords {
    std::mutex mutex;
    QHash<QString, FileRecord> byPath;
};

SettingsRecords &records()
{
    static SettingsRecords r;
    return r;
}

void record(const QString &path, const QByteArray &bytes)
{
    const FileRecord r = FileRecord::of(path, bytes);
    const std::lock_guard lock(records().mutex);
    // The cleaned path is the key, so a/./b and a/b share one record; recordOf has to clean it the
    // same way.
    records().byPath.insert(QDir::cleanPath(path), r);
}

std::optional<FileRecord> recordOf(const QString &path)
{
    const std::lock_guard lock(records().mutex);
    const auto it = records().byPath.constFind(QDir::cleanPath(path));
    return it == records().byPath.cend() ? std::nullopt : std::optional<FileRecord>(*it);
}

} // namespace

QString settingsFilePath()
{
    return programFilePath(QStringLiteral("Sett"));
}

FileError::Code readSettingsFile(SettingsFile &values, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return FileError::None;
    // An errno left over from an earlier call could otherwise be reported as the cause of this
    // failure.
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
            const FileError::Code code = fileErrorCode(file, errno);
            // A terminator not found gives -1, so without any line end nothing is applied. For
            // "a=1\r\nb=" the indexes are 3 and 4, and the first 5 bytes are kept.
            const qsizetype end = std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n'));
            readSettings(values, bytes.left(end + 1));
            return code ? code : FileError::ReadFailed;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    readSettings(values, bytes);
    record(path, bytes);
    return FileError::None;
}

FileError::Code saveSettingsFile(const SettingsFile &values, const QString &path, const SettingsWindowFields *openWindowFields)
{
    const QStringList lines = buildSettingsLines(values, openWindowFields);
    if (lines.isEmpty())
        return FileError::None;
    const QByteArray bytes = joinTextFileLines(lines, kSettingsLineEnd);
    const FileReplace replace = replaceUnlessChanged(path, recordOf(path), bytes);
    if (replace.fileError)
        return replace.fileError;
    if (!replace.replaced())
        return FileError::ChangedOutside;
    // Without this the next save would compare the file with its state before this write.
    record(path, bytes);
    return FileError::None;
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
