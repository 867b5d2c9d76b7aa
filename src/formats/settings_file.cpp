/*
 * Reads and writes a settings file made of lines in the form key|value|. Reading looks the key up
 * in a table, whose function checks the value and stores it in SettingsFile; a line that is not
 * accepted is kept as text. Writing builds the lines from the stored values, with contents of an
 * open settings window taking precedence for some of them. Kept lines are added at the end unless
 * their key has already been written, so unknown settings survive a read and a save.
 */
#include "formats/settings_file.h"

#include "formats/colortext.h"
#include "formats/decimal_text.h"
#include "formats/field.h"
#include "formats/text_file_lines.h"

#include <QSet>

#include <array>
#include <climits>

namespace {

// The bar parts the key from its value; the grave accent parts the pieces inside a value.
const QChar kBar(QLatin1Char('|'));
const QChar kGrave(QLatin1Char('`'));

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// "true" or "false" in any letter case, or a number that is true when not zero.
std::optional<bool> textToBool(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Any nonzero number counts as true, negative ones too.
    if (const auto n = decimalValue(text, LLONG_MIN, LLONG_MAX))
        return *n != 0;
    // No value, as opposed to false: applyBool then leaves the setting alone and the line is kept.
    return std::nullopt;
}

std::optional<FontSpec> fontFromValue(const QString &value)
{
    // face`size`style`colour: a value without its three accents is no font.
    if (value.count(kGrave) < 3)
        return std::nullopt;
    return fontFromParts(getField(value, kGrave, 1), getField(value, kGrave, 2), getField(value, kGrave, 3),
                         getField(value, kGrave, 4));
}

// The order must match the one fontFromValue reads. The three accents written here are the ones it
// requires.
QString fontToValue(const FontSpec &font)
{
    return font.face + kGrave + QString::number(font.size) + kGrave + QString::number(font.style) + kGrave
        + colorToText(font.color);
}

using Apply = bool (*)(SettingsFile &, const QString &);

// Taking the member as a template argument gives each field a plain function that fits the Apply
// pointer in kKeys. A value such as 70000 is refused: the field keeps what it had and the false
// result keeps the line.
template <quint16 SettingsFile::*member>
bool applySize(SettingsFile &s, const QString &value)
{
    const auto n = decimalValue(withoutSpaces(value), 0, 65535);
    if (n)
        s.*member = quint16(*n);
    return n.has_value();
}

template <bool SettingsFile::*member>
bool applyBool(SettingsFile &s, const QString &value)
{
    const auto b = textToBool(value);
    if (b)
        s.*member = *b;
    return b.has_value();
}

template <std::optional<FontSpec> SettingsFile::*member>
bool applyFont(SettingsFile &s, const QString &value)
{
    auto font = fontFromValue(value);
    if (!font)
        return false;
    // Reached only with a complete font, so a malformed value does not clear one set earlier.
    s.*member = std::move(font);
    return true;
}

// Accepts any value, an empty one too, so a line with one of these keys is never kept as unread.
template <QString SettingsFile::*member>
bool applyText(SettingsFile &s, const QString &value)
{
    s.*member = value;
    return true;
}

// Takes three sizes parted by accents, as in 600`800`250`. They are collected first and stored
// together, so a bad third number leaves the form's sizes and save_win unchanged.
bool applySaveWin(SettingsFile &s, const QString &value)
{
    std::array<quint16, 3> sizes{};
    for (int i = 0; i < 3; ++i) {
        const auto n = decimalValue(getField(value, kGrave, i + 1), 0, 65535);
        if (!n)
            return false;
        sizes[size_t(i)] = quint16(*n);
    }
    s.save_win = true;
    s.h_form = sizes[0];
    s.form_width = sizes[1];
    s.panl_width = sizes[2];
    return true;
}

// Only the exact lower-case word is accepted, unlike in applyBool; any other value leaves the
// setting as it was and the line is kept.
bool applyMash(SettingsFile &s, const QString &value)
{
    if (value != QLatin1String("true"))
        return false;
    s.yes_mash = true;
    return true;
}

bool applyEditUp(SettingsFile &s, const QString &value)
{
    // Only after yes_mash, where the writer puts it.
    if (!s.yes_mash)
        return false;
    // The range is that of the quint8 field, so 256 is refused and does not wrap to 0.
    const auto n = decimalValue(withoutSpaces(value), 0, 255);
    if (n)
        s.edit_up = quint8(*n);
    return n.has_value();
}

// Ties a key in the file to the function that checks and stores its value.
struct Key {
    const char *name;
    Apply apply;
};

// A key without an entry here is treated as unknown and its line is kept. A new setting needs an
// entry here and a line in buildSettingsLines.
constexpr std::array kKeys{
    Key{"save_win", applySaveWin},
    Key{"h_form", applySize<&SettingsFile::h_form>},
    Key{"form_width", applySize<&SettingsFile::form_width>},
    Key{"panl_width", applySize<&SettingsFile::panl_width>},
    Key{"yes_spis", applyBool<&SettingsFile::yes_spis>},
    Key{"yes_group", applyBool<&SettingsFile::yes_group>},
    Key{"yes_font_tree", applyFont<&SettingsFile::yes_font_tree>},
    Key{"yes_font_simple", applyFont<&SettingsFile::yes_font_simple>},
    Key{"yes_font_format", applyFont<&SettingsFile::yes_font_format>},
    Key{"yes_mash", applyMash},
    Key{"edit_up", applyEditUp},
    Key{"path_data", applyText<&SettingsFile::path_data>},
    Key{"path_pdf", applyText<&SettingsFile::path_pdf>},
    Key{"name_pdf", applyText<&SettingsFile::name_pdf>},
    Key{"name_lang", applyText<&SettingsFile::name_lang>},
    Key{"yes_spell", applyBool<&SettingsFile::yes_spell>},
};

QString line(const char *key, const QString &value)
{
    return QLatin1String(key) + kBar + value + kBar;
}

// The window's field when the window is open and the field is filled, else the stored value.
QString preferField(const SettingsWindowFields *fields, QString SettingsWindowFields::*field, const QString &stored)
{
    if (fields && !(fields->*field).isEmpty())
        return fields->*field;
    return stored;
}

} // namespace

// True only when the key is known and its value was accepted. Anything after the second bar is
// ignored.
bool parseSettingsLine(SettingsFile &values, const QString &text)
{
    const QString key = getField(text, kBar, 1);
    for (const Key &k : kKeys) {
        if (key == QLatin1String(k.name))
            return k.apply(values, getField(text, kBar, 2));
    }
    return false;
}

// Only the kept lines are cleared: a setting the file does not mention keeps the value it had on
// entry. Of two accepted lines with the same key, the later one wins.
void readSettings(SettingsFile &values, const QByteArray &bytes)
{
    values.kept_lines.clear();
    for (const QString &text : splitTextFileLines(bytes)) {
        if (!text.isEmpty() && !parseSettingsLine(values, text))
            values.kept_lines << text;
    }
}

// fields is null when no settings window is open, and the stored values are then written. The
// yes_mash line must stay before edit_up, because applyEditUp refuses a scale that comes first.
QStringList buildSettingsLines(const SettingsFile &s, const SettingsWindowFields *fields)
{
    QStringList lines;
    if (s.save_win) {
        lines << line("save_win", QString::number(s.h_form) + kGrave + QString::number(s.form_width) + kGrave
                                      + QString::number(s.panl_width) + kGrave);
    }
    // Grouping is written only together with yes_spis; with that off, a stored yes_group is not
    // saved.
    if (s.yes_spis) {
        lines << line("yes_spis", QStringLiteral("true"));
        if (s.yes_group)
            lines << line("yes_group", QStringLiteral("true"));
    }
    const std::array fonts{std::pair{"yes_font_tree", &s.yes_font_tree},
                           std::pair{"yes_font_simple", &s.yes_font_simple},
                           std::pair{"yes_font_format", &s.yes_font_format}};
    for (const auto &[key, font] : fonts) {
        // A font that was never set gets no line.
        if (*font)
            lines << line(key, fontToValue(**font));
    }
    if (s.yes_mash) {
        lines << line("yes_mash", QStringLiteral("true"));
        // The window's scale goes out as typed, without a range check; applyEditUp checks it at
        // the next reading.
        lines << line("edit_up", fields ? fields->scale : QString::number(s.edit_up));
    }
    // Written even when empty, unlike the two values below.
    lines << line("path_data", preferField(fields, &SettingsWindowFields::dataFolder, s.path_data));
    const QString pdf = preferField(fields, &SettingsWindowFields::pdfProgram, s.path_pdf);
    if (!pdf.isEmpty())
        lines << line("path_pdf", pdf);
    const QString description = preferField(fields, &SettingsWindowFields::descriptionFile, s.name_pdf);
    if (!description.isEmpty())
        lines << line("name_pdf", description);
    // Last and only when chosen, so that a file saved with the built-in texts stays as it was.
    if (!s.name_lang.isEmpty())
        lines << line("name_lang", s.name_lang);
    if (s.yes_spell)
        lines << line("yes_spell", QStringLiteral("true"));
    // A key written above has its value there; a second line of it would be read over it.
    QSet<QString> written;
    for (const QString &l : std::as_const(lines))
        written.insert(getField(l, kBar, 1));
    // For example, edit_up|300| is refused on reading and kept. It is dropped here if yes_mash is
    // on, since edit_up was then written above, and goes back into the file otherwise.
    for (const QString &kept : s.kept_lines) {
        if (!written.contains(getField(kept, kBar, 1)))
            lines << kept;
    }
    return lines;
}
