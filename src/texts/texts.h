#pragma once

#include <QString>
#include <QStringList>

// The one table of interface texts. Every role is a separate entry, even where two texts are equal.
enum class Txt {
#define X(role, isShort, text) role,
#include "texts/texts.def"
#undef X
    Count
};

namespace texts {

constexpr int kShortLimit = 100;

// Fills every entry with its default; run once before any window exists.
void loadDefaultTexts();
const QString &get(Txt role);
// Sets an entry; a short entry is cut to its limit so that no caller sees a longer one.
void set(Txt role, const QString &text);
// The built-in Russian text of an entry, whatever a language file made of it.
QString defaultText(Txt role);
bool isShort(Txt role);
QString roleName(Txt role);

// A language file: UTF-8 lines "role=text"; empty lines and lines starting with "#" are skipped,
// unknown roles are ignored, and the entries it does not name keep their defaults.
// Returns the roles that were replaced.
QStringList applyLanguageFile(const QByteArray &content);

} // namespace texts

// Short form used everywhere in the widgets.
inline const QString &tx(Txt role) { return texts::get(role); }
