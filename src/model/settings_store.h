#pragma once

#include "formats/settings_file.h"

#include <QString>

// The program-wide settings values, read once at start-up and edited by the settings window.
SettingsFile &settings();

// The settings file in the program's folder.
QString SettingsFilePath();
// Applies the file's lines to settings(). A missing file leaves the values as they are and is no
// error. Returns 0, or the file error code when opening or reading fails; the lines read before
// the failure stay applied.
int ReadSettings(const QString &path);
// Replaces the file whole with the lines built from settings() and, while the settings window is
// open, its fields. Returns 0, or the file error code; a failed write leaves the old file as it was.
int SaveSettings(const QString &path, const SettingsWindowFields *openWindowFields);
// The program's folder followed by "DataA": path_data when the file names none.
QString DefaultDataFolder();
// Sets path_data to DefaultDataFolder() when it is still empty after reading.
void ApplyDefaultDataFolder();
