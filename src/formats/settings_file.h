#pragma once

#include "formats/fontspec.h"
#include "formats/text_file_lines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The user settings, each named by its key in the settings file and holding its default.
struct SettingsFile {
    bool save_win = false;
    quint16 h_form = 550;
    quint16 form_width = 880;
    quint16 panl_width = 280;
    bool yes_spis = false;
    bool yes_group = false;
    std::optional<FontSpec> yes_font_tree;
    std::optional<FontSpec> yes_font_simple;
    std::optional<FontSpec> yes_font_format;
    bool yes_mash = false;
    quint8 edit_up = 0;
    QString path_data;
    QString path_pdf;
    QString name_pdf = QStringLiteral("Описание.pdf");
    // The language file of the interface, by name; empty for the built-in Russian texts.
    QString name_lang;
    // Misspelt words marked in the texts; the earlier program ignores the key, as it does every
    // key it does not know.
    bool yes_spell = false;
    // The lines read that this program could not apply (other programs' keys, values it does not
    // read), written back after its own as they were, unless it writes their key itself.
    QStringList kept_lines;

    bool operator==(const SettingsFile &) const = default;
};

// The field texts of the settings window while it is open; they win over the stored values
// where the writer says so.
struct SettingsWindowFields {
    QString scale;
    QString dataFolder;
    QString pdfProgram;
    QString descriptionFile;
};

// Applies one "key|value|" line. Unknown keys and values that do not convert are ignored whole;
// false for those.
bool parseSettingsLine(SettingsFile &values, const QString &line);
// Applies every line of a settings file's content, in order; nothing is reset first, but for the
// lines kept, which become those of this content.
void readSettings(SettingsFile &values, const QByteArray &bytes);
// The lines to write, in file order; openWindowFields is null while the settings window is closed.
QStringList buildSettingsLines(const SettingsFile &values, const SettingsWindowFields *openWindowFields);
// The settings file ends every line in CR and then CR LF (joinTextFileLines).
inline constexpr char kSettingsLineEnd[] = "\r\r\n";
