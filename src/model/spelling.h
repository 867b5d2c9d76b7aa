#pragma once

#include "platform/file_error.h"
#include "platform/spell_dictionaries.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QThread;
class SpellChecker;

// Spelling as the texts on screen ask for it: on or off, the dictionaries found and loaded off
// the event loop, the user's own word list in the program folder and the words skipped in this
// run. Until the dictionaries are in, nothing counts as misspelt.
class Spelling : public QObject {
    Q_OBJECT
public:
    Spelling(QStringList dictionaryFolders, QString wordListPath, QObject *parent = nullptr);
    // Waits for a load under way.
    ~Spelling() override;

    bool isEnabled() const { return m_enabled; }
    // The first time on starts loading the dictionaries.
    void setEnabled(bool enabled);
    // On, with the dictionaries loaded.
    bool isChecking() const;
    // Blocks until a load under way has ended.
    void waitUntilLoaded();

    const QStringList &dictionaryFolders() const { return m_folders; }
    // The dictionaries in the folders, looked for on the first call.
    const QList<SpellDictionary> &dictionaries();
    const QString &wordListPath() const { return m_wordListPath; }

    // False while not checking.
    bool isMisspelt(QStringView word) const;
    QStringList suggestions(QStringView word) const;
    // The word is right from now on, and goes into the word list, which is read again and
    // replaced whole so that words another run added meanwhile stay. A word list that can't be
    // written is said by wordListNotWritten; the word stays right in this run.
    void addToDictionary(const QString &word);
    // Right for the rest of this run, kept nowhere.
    void ignore(const QString &word);

signals:
    // What counts as misspelt may have changed: checking went on or off, the dictionaries
    // arrived, a word was added or skipped.
    void changed();
    void wordListNotWritten(FileError::Code code, const QString &path);

private:
    struct Load;
    void startLoading();
    void takeLoaded();

    QStringList m_folders;
    QString m_wordListPath;
    bool m_enabled = false;
    std::optional<QList<SpellDictionary>> m_dictionaries;
    std::shared_ptr<Load> m_load;
    QThread *m_loader = nullptr;
    std::unique_ptr<SpellChecker> m_checker;
    QSet<QString> m_ignored;
    // Also for a load that read the list before they were added.
    QStringList m_addedThisRun;
};
