#pragma once

#include "platform/dialogs.h"

#include <QStringList>
#include <QVariant>
#include <deque>

// Answers dialogs from a queue and records what was asked. An answer is a bool (confirm), a
// QString (input, file, folder), a FontChoice or an int VersionChoice; an invalid QVariant, or an
// empty queue, cancels (a version choice then keeps the user's).
class ScriptedDialogs : public Dialogs {
public:
    struct Asked {
        QString kind; // "message", "information", "confirm", "input", "open", "picture", "save", "folder", "font",
                      // "version", "compare" (text: the user's version, filter: the other)
        QString title;
        QString text;
        QString startDir;
        QString filter;
    };

    void answer(const QVariant &value) { m_answers.push_back(value); }
    const std::vector<Asked> &asked() const { return m_asked; }
    QStringList messages() const; // texts of every message and information box, in order
    void clear();

    void message(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text) override;
    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &proposed) override;
    QString openFile(const QString &title, const QString &filter, const QString &startDir,
                     const QString &defaultExt) override;
    QString openPicture(const QString &title, const QString &filter, const QString &startDir,
                        const QString &defaultExt) override;
    QString saveFile(const QString &title, const QString &filter, const QString &startDir,
                     const QString &defaultExt) override;
    QString folder(const QString &title, const QString &startDir) override;
    std::optional<FontChoice> font(const FontChoice &initial) override;
    VersionChoice chooseVersion(const VersionQuestion &question) override;
    void compareVersions(const VersionQuestion &question, const QString &mine, const QString &theirs) override;

private:
    QVariant next();
    QString nextPath(const QString &kind, const QString &title, const QString &filter,
                     const QString &startDir);

    std::deque<QVariant> m_answers;
    std::vector<Asked> m_asked;
};
