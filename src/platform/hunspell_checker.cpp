/*
 * Answers spelling questions through one Hunspell instance per dictionary. The constructor keeps
 * the dictionaries whose encoding can be converted. Each query then picks a Language by the word's
 * script, turns the word into that dictionary's bytes with encoded(), and passes them to Hunspell;
 * suggestions return through decoded(). A word with no matching language, or one its encoding
 * can't hold, counts as correct, gets no suggestions and is not added.
 */
#include "platform/hunspell_checker.h"

#include "platform/word_script.h"

#include <QFile>
#include <hunspell.hxx>
#include <iconv.h>
#include <optional>
#include <string>

namespace {

// Longer words are no words a dictionary holds (and the checker refuses them): they stay unmarked.
constexpr qsizetype kLongestWord = 60;

// The name iconv knows for an encoding a dictionary's SET line names.
QByteArray iconvName(const std::string &set)
{
    // Upper case lets a SET line of "utf-8" match the "UTF-8" test in Language, which then needs
    // no conversion.
    const QByteArray name = QByteArray::fromStdString(set).trimmed().toUpper();
    if (name == "MICROSOFT-CP1251")
        return "CP1251";
    if (name == "TIS620-2533")
        return "TIS-620";
    return name;
}

// One direction of iconv, reset before each text.
class Conversion {
public:
    Conversion(const QByteArray &to, const QByteArray &from) : m_cd(iconv_open(to.constData(), from.constData())) {}
    ~Conversion()
    {
        // A descriptor that iconv_open failed to make must not be passed to iconv_close.
        if (usable())
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Conversion(const Conversion &) = delete;
    Conversion &operator=(const Conversion &) = delete;

    bool usable() const { return m_cd != iconv_t(-1); }

    std::optional<std::string> operator()(const std::string &text) const
    {
        // An earlier text that failed midway may have left shift state behind; this call returns
        // the descriptor to its initial state.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // Room for four bytes per input byte and a little more. Three Cyrillic letters are 6 bytes
        // of UTF-8 and get 32; in CP1251 they fill 3, so outLeft ends at 29 and the resize keeps
        // 3.
        std::string out(text.size() * 4 + 8, '\0');
        char *in = const_cast<char *>(text.data());
        size_t inLeft = text.size();
        char *at = out.data();
        size_t outLeft = out.size();
        // One character the target encoding lacks fails the whole text, so a partly converted word
        // never reaches the dictionary.
        if (iconv(m_cd, &in, &inLeft, &at, &outLeft) == size_t(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_cd;
};

// What the dictionary is asked: without the stress marks that Russian texts carry, and with the
// typographic apostrophe as the plain one.
QString spellingForm(QStringView word)
{
    QString form;
    form.reserve(word.size());
    for (const QChar c : word) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        form += c == QChar(0x2019) ? QLatin1Char('\'') : c;
    }
    return form;
}

} // namespace

// One loaded dictionary with its converters, which exist only when its encoding isn't UTF-8. Check
// usable() before calling encoded() or decoded(), since both use the converters without testing
// them.
class HunspellChecker::Language {
public:
    Language(const SpellDictionary &dictionary)
        : m_dictionary(dictionary),
          m_hunspell(QFile::encodeName(dictionary.affixFile).constData(),
                     QFile::encodeName(dictionary.wordFile).constData())
    {
        // Hunspell knows the encoding only once it has read the affix file, so the converters are
        // made here and not in the initializer list.
        const QByteArray encoding = iconvName(m_hunspell.get_dict_encoding());
        m_utf8 = encoding == "UTF-8";
        if (!m_utf8) {
            m_in = std::make_unique<Conversion>(encoding, "UTF-8");
            m_out = std::make_unique<Conversion>("UTF-8", encoding);
        }
    }

    // The UTF-8 test comes first because m_in and m_out are null in that case.
    bool usable() const { return m_utf8 || (m_in->usable() && m_out->usable()); }
    const SpellDictionary &dictionary() const { return m_dictionary; }

    // Nothing for a word the dictionary's encoding can't hold.
    std::optional<std::string> encoded(QStringView word) const
    {
        const std::string utf8 = spellingForm(word).toStdString();
        if (m_utf8)
            return utf8;
        return (*m_in)(utf8);
    }

    QString decoded(const std::string &text) const
    {
        if (m_utf8)
            return QString::fromStdString(text);
        const auto utf8 = (*m_out)(text);
        // An empty string stands for a failed conversion; suggestions() skips it.
        return utf8 ? QString::fromStdString(*utf8) : QString();
    }

    Hunspell &hunspell() { return m_hunspell; }

private:
    SpellDictionary m_dictionary;
    Hunspell m_hunspell;
    bool m_utf8 = true;
    std::unique_ptr<Conversion> m_in;
    std::unique_ptr<Conversion> m_out;
};

HunspellChecker::HunspellChecker(const QList<SpellDictionary> &dictionaries)
{
    for (const SpellDictionary &d : dictionaries) {
        auto language = std::make_unique<Language>(d);
        if (language->usable())
            m_languages.push_back(std::move(language));
    }
}

HunspellChecker::~HunspellChecker() = default;

QList<SpellDictionary> HunspellChecker::dictionaries() const
{
    QList<SpellDictionary> in;
    for (const auto &language : m_languages)
        in << language->dictionary();
    return in;
}

HunspellChecker::Language *HunspellChecker::languageOf(QStringView word) const
{
    // Counts UTF-16 units before stress marks are removed: 60 still goes to a dictionary, 61 does
    // not.
    if (word.size() > kLongestWord)
        return nullptr;
    const WordScript script = wordScript(word);
    // With two dictionaries of one script the earlier in the constructor's list gets every word,
    // and the later is never asked.
    for (const auto &language : m_languages) {
        if (language->dictionary().script == script)
            return language.get();
    }
    return nullptr;
}

bool HunspellChecker::isCorrect(QStringView word)
{
    Language *language = languageOf(word);
    if (!language)
        return true;
    const auto encoded = language->encoded(word);
    // A word that can't be encoded can't be looked up, so it is passed as correct and not marked.
    return !encoded || language->hunspell().spell(*encoded);
}

QStringList HunspellChecker::suggestions(QStringView word)
{
    QStringList found;
    Language *language = languageOf(word);
    if (!language)
        return found;
    const auto encoded = language->encoded(word);
    if (!encoded)
        return found;
    for (const std::string &s : language->hunspell().suggest(*encoded)) {
        const QString text = language->decoded(s);
        if (!text.isEmpty())
            found << text;
    }
    return found;
}

void HunspellChecker::addWord(QStringView word)
{
    Language *language = languageOf(word);
    if (!language)
        return;
    // The word goes in the same form isCorrect() asks for, so adding it with a stress mark also
    // covers it without one. Hunspell keeps it in memory only; the dictionary files don't change.
    if (const auto encoded = language->encoded(word))
        language->hunspell().add(*encoded);
}
