/*
 * Declares the Dialogs implementation that asks the user on screen, where ScriptedDialogs takes
 * the same calls and answers them from a queue. It adds no state or public calls of its own, so
 * code that works through Dialogs can be given either one.
 */
#pragma once

#include "platform/dialogs.h"

// The real boxes and file dialogs, owned by the active window (or the open window above it).
class QtDialogs : public Dialogs {
public:
    void message(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text) override;
    // The optional keeps a cancelled box apart from an accepted empty text; the path methods below
    // return a plain QString, which has no such separate value.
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
};
