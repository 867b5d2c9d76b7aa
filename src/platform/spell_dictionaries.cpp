/*
 * Finds at most one dictionary per language by looking for pairs of .aff and .dic files in a list
 * of folders. findSpellDictionaries takes the languages in the order of kLanguages and asks find
 * for each, which has dictionaryIn check every candidate pair. Nothing is kept between calls, so a
 * later call sees files added meanwhile.
 */
#include "platform/spell_dictionaries.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <optional>

namespace {

struct Language {
    const char *prefix;
    const char *preferred;
    WordScript script;
};

constexpr std::array kLanguages{Language{"ru", "ru_RU", WordScript::Cyrillic},
                                Language{"en", "en_US", WordScript::Latin}};

std::optional<SpellDictionary> dictionaryIn(const QDir &folder, const QString &name, WordScript script)
{
    const QString affix = folder.filePath(name + QStringLiteral(".aff"));
    const QString words = folder.filePath(name + QStringLiteral(".dic"));
    // A dictionary whose words did not load would mark every word.
    if (!QFileInfo(affix).isFile() || !QFileInfo(words).isFile() || !QFileInfo(affix).isReadable()
        || !QFileInfo(words).isReadable())
        return std::nullopt;
    return SpellDictionary{name, affix, words, script};
}

std::optional<SpellDictionary> find(const QStringList &folders, const Language &language)
{
    // The preferred name is tried in all folders before any variant: with en_GB in the first
    // folder and en_US in the second, en_US is returned.
    for (const QString &path : folders) {
        if (auto d = dictionaryIn(QDir(path), QLatin1String(language.preferred), language.script))
            return d;
    }
    const QString pattern = QLatin1String(language.prefix) + QStringLiteral("_*.aff");
    for (const QString &path : folders) {
        const QDir folder(path);
        for (const QString &file : folder.entryList({pattern}, QDir::Files, QDir::Name)) {
            // Dropping the four characters of ".aff" turns "en_GB.aff" into "en_GB". A name
            // without its .dic is passed over and the next one, in name order, is tried.
            if (auto d = dictionaryIn(folder, file.chopped(4), language.script))
                return d;
        }
    }
    return std::nullopt;
}

} // namespace

QStringList spellDictionaryFolders()
{
    QStringList folders;
    // An unset DICPATH adds no folder, and "a::b" adds just a and b.
    for (const QString &folder : qEnvironmentVariable("DICPATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder;
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/local/share/hunspell")
            << QStringLiteral("/usr/share/myspell") << QStringLiteral("/usr/share/myspell/dicts");
    return folders;
}

QList<SpellDictionary> findSpellDictionaries(const QStringList &folders)
{
    QList<SpellDictionary> found;
    for (const Language &language : kLanguages) {
        if (auto d = find(folders, language))
            found << *d;
    }
    return found;
}
