/*
 * Checks words against dictionaries loaded on a worker thread, plus the user's word list and the
 * words ignored in this run. Switching on starts the load, whose result reaches takeLoaded through
 * a shared Load and becomes m_checker there. Words added before that wait in m_addedThisRun. Each
 * step that can alter a verdict emits changed.
 */
#include "model/spelling.h"

#include "formats/text_file_lines.h"
#include "platform/file_error.h"
#include "platform/hunspell_checker.h"
#include "platform/safe_file.h"

#include <QThread>

namespace {

// The list's words; none when it is missing. code, when given, says why it could not be read.
QStringList readWordList(const QString &path, FileError::Code *code = nullptr)
{
    QByteArray bytes;
    const FileError::Code read = readFileWhole(path, &bytes);
    // A missing list counts as empty rather than failed, which lets addToDictionary create it with
    // the first word.
    if (code)
        *code = read == FileError::NotFound ? FileError::None : read;
    if (read != 0)
        return {};
    QStringList words;
    for (const QString &line : splitTextFileLines(bytes)) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

void addWords(SpellChecker &checker, const QStringList &words)
{
    for (const QString &word : words)
        checker.addWord(word);
}

} // namespace

// What the loading thread hands over; read once the thread has ended.
struct Spelling::Load {
    std::unique_ptr<SpellChecker> checker;
};

Spelling::Spelling(QStringList dictionaryFolders, QString wordListPath, QObject *parent)
    : QObject(parent), m_folders(std::move(dictionaryFolders)), m_wordListPath(std::move(wordListPath))
{
}

Spelling::~Spelling()
{
    // Destroying a QThread that still runs aborts the program, so the load is waited for first.
    if (m_loader) {
        m_loader->wait();
        delete m_loader;
    }
}

void Spelling::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Switching off keeps the checker and a running load, so switching on again never loads twice.
    if (m_enabled && !m_checker && !m_loader)
        startLoading();
    emit changed();
}

bool Spelling::isChecking() const { return m_enabled && m_checker; }

const QList<SpellDictionary> &Spelling::dictionaries()
{
    if (!m_dictionaries)
        m_dictionaries = findSpellDictionaries(m_folders);
    return *m_dictionaries;
}

void Spelling::startLoading()
{
    m_load = std::make_shared<Load>();
    // The captures are evaluated on the calling thread, so dictionaries() fills its cache there;
    // the worker uses only its copies and never touches this object.
    m_loader = QThread::create([load = m_load, found = dictionaries(), listPath = m_wordListPath] {
        auto checker = std::make_unique<HunspellChecker>(found);
        addWords(*checker, readWordList(listPath));
        load->checker = std::move(checker);
    });
    connect(m_loader, &QThread::finished, this, &Spelling::takeLoaded);
    m_loader->start(QThread::LowPriority);
}

void Spelling::takeLoaded()
{
    // After waitUntilLoaded has taken the result, the queued finished signal can still arrive and
    // finds nothing left to do.
    if (!m_loader)
        return;
    m_loader->wait();
    m_loader->deleteLater();
    m_loader = nullptr;
    if (!m_checker) {
        m_checker = std::move(m_load->checker);
        // The worker may have read the list before these words were written to it.
        addWords(*m_checker, m_addedThisRun);
    }
    m_load.reset();
    emit changed();
}

void Spelling::waitUntilLoaded() { takeLoaded(); }

bool Spelling::isMisspelt(QStringView word) const
{
    if (!isChecking() || m_ignored.contains(word.toString()))
        return false;
    return !m_checker->isCorrect(word);
}

QStringList Spelling::suggestions(QStringView word) const
{
    return m_checker ? m_checker->suggestions(word) : QStringList();
}

void Spelling::addToDictionary(const QString &word)
{
    m_addedThisRun << word;
    if (m_checker)
        m_checker->addWord(word);
    emit changed();
    // A list that is there but can't be read is not replaced by one word.
    FileError::Code code = FileError::None;
    QStringList words = readWordList(m_wordListPath, &code);
    if (!code && words.contains(word))
        return;
    words << word;
    // After a failed read the write is skipped, and the read's code goes out with the signal
    // below.
    if (!code)
        code = writeFileWhole(m_wordListPath, joinTextFileLines(words));
    if (code)
        emit wordListNotWritten(code, m_wordListPath);
}

void Spelling::ignore(const QString &word)
{
    m_ignored.insert(word);
    emit changed();
}
