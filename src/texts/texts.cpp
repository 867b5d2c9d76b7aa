/*
 * Holds the current interface texts in a table indexed by Txt, beside the constant defaults. get
 * and set fill the table with the defaults on first use, and applyLanguageFile then replaces
 * single entries through set. Both the enum and the defaults are expanded from texts.def, so a
 * role's number is also its index in both arrays.
 */
#include "texts/texts.h"

#include <array>

namespace {

struct Entry {
    const char *role;
    bool isShort;
    const char *text;
};

constexpr std::array<Entry, size_t(Txt::Count)> kDefaults{{
#define X(role, isShort, text) {#role, isShort, text},
#include "texts/texts.def"
#undef X
}};

std::array<QString, size_t(Txt::Count)> &table()
{
    static std::array<QString, size_t(Txt::Count)> values;
    return values;
}

bool loaded = false;

} // namespace

namespace texts {

void loadDefaultTexts()
{
    for (size_t i = 0; i < kDefaults.size(); ++i)
        table()[i] = QString::fromUtf8(kDefaults[i].text);
    loaded = true;
}

const QString &get(Txt role)
{
    if (!loaded)
        loadDefaultTexts();
    return table()[size_t(role)];
}

void set(Txt role, const QString &text)
{
    // The defaults must be in before the first change, or the next get would load them over it.
    if (!loaded)
        loadDefaultTexts();
    table()[size_t(role)] = isShort(role) ? text.left(kShortLimit) : text;
}

QString defaultText(Txt role) { return QString::fromUtf8(kDefaults[size_t(role)].text); }

bool isShort(Txt role) { return kDefaults[size_t(role)].isShort; }

QString roleName(Txt role) { return QString::fromLatin1(kDefaults[size_t(role)].role); }

QStringList applyLanguageFile(const QByteArray &content)
{
    QStringList replaced;
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first "=" divides the line, so "role=a=b" sets "a=b". Only the role is trimmed;
        // spaces in the text stay. A line without "=" or with nothing before it is passed over.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString role = line.left(eq).trimmed();
        for (size_t i = 0; i < kDefaults.size(); ++i) {
            if (role == QLatin1String(kDefaults[i].role)) {
                set(Txt(i), line.mid(eq + 1));
                // A role given twice is listed twice, and its last text stays.
                replaced << role;
                break;
            }
        }
    }
    return replaced;
}

} // namespace texts
