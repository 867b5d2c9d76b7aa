#pragma once

#include "formats/settings_file.h"
#include "platform/file_error.h"

#include <QString>

// The settings file in the program's folder.
QString settingsFilePath();
// Applies the file's lines to values. A missing file leaves the values as they are and is no
// error. Returns 0, or the file error code when opening or reading fails; the lines read before
// the failure stay applied.
FileError::Code readSettingsFile(SettingsFile &values, const QString &path);
// Replaces the file whole with the lines built from values and, while the settings window is
// open, its fields. Returns 0, or the file error code; a failed write leaves the old file as it was.
// A file that changed since this run read or wrote it (or one never read) stays as it is, the
// settings go into a conflict copy beside it, and the code is FileError::ChangedOutside.
FileError::Code saveSettingsFile(const SettingsFile &values, const QString &path, const SettingsWindowFields *openWindowFields);
// The program's folder followed by "DataA": path_data when the file names none.
QString defaultDataFolder();
// Sets path_data to defaultDataFolder() when it is still empty after reading.
void applyDefaultDataFolder(SettingsFile &values);
