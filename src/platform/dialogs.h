#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// What the font dialog gives: face, size and style in the font, and the colour beside it.
struct FontChoice {
    QFont font;
    QColor color = Qt::black;
};

// Which of two versions of a file stays in it; the other is kept beside it.
enum class VersionChoice { KeepMine, TakeTheirs, Compare };
// The question, with the words of its three buttons, and of the two sides when compared.
struct VersionQuestion {
    QString text;
    QString keepMine;
    QString takeTheirs;
    QString compare;
    QString mineCaption;
    QString theirsCaption;
};

// Every question and message box the program shows goes through this interface, so that tests
// can answer them from a script. Filters use the "Name|*.ext|Name|*.*" form of the file formats.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Plain message box with an OK button.
    virtual void message(const QString &text) = 0;
    // Information box whose only button is "Yes" (file errors).
    virtual void information(const QString &text) = 0;
    // Yes/No confirmation; true for Yes.
    virtual bool confirm(const QString &text) = 0;
    // Input box; nullopt when cancelled.
    virtual std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                              const QString &proposed) = 0;
    // File and folder dialogs return an empty string when cancelled.
    virtual QString openFile(const QString &title, const QString &filter, const QString &startDir,
                             const QString &defaultExt) = 0;
    virtual QString openPicture(const QString &title, const QString &filter, const QString &startDir,
                                const QString &defaultExt) = 0;
    virtual QString saveFile(const QString &title, const QString &filter, const QString &startDir,
                             const QString &defaultExt) = 0;
    virtual QString folder(const QString &title, const QString &startDir) = 0;
    // Font and colour; nullopt when cancelled.
    virtual std::optional<FontChoice> font(const FontChoice &initial) = 0;
    // A file changed outside while the user's version waits to be saved: which one stays in the
    // file. Closing the box keeps the user's, which loses nothing either way.
    virtual VersionChoice chooseVersion(const VersionQuestion &question) = 0;
    // The two versions side by side, read-only, until the user closes the window.
    virtual void compareVersions(const VersionQuestion &question, const QString &mine, const QString &theirs) = 0;
};

// The dialogs of the last-resort reports that have no owner to hand them in: the general error
// handler and a picture missing from the program. Everything else gets its Dialogs by reference.
Dialogs &dialogs();
void setDialogs(Dialogs *d);
