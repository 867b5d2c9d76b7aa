/*
 * Plays the user's part in dialogs without showing anything. Each call first appends what it was
 * asked to m_asked, and the calls that need a reply then take one answer from the front of
 * m_answers through next. Answers are matched by order alone, not by kind, so they must be queued
 * in the order the dialogs will come up; one too many or too few shifts every later reply.
 */
#include "platform/scripted_dialogs.h"

QVariant ScriptedDialogs::next()
{
    // The invalid QVariant is what callers read as a cancel, so running out of answers cancels
    // instead of failing.
    if (m_answers.empty())
        return {};
    QVariant v = m_answers.front();
    m_answers.pop_front();
    return v;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const Asked &a : m_asked) {
        if (a.kind == QLatin1String("message") || a.kind == QLatin1String("information"))
            out << a.text;
    }
    return out;
}

void ScriptedDialogs::clear()
{
    // Unused answers go together with the record, so none leaks into the next script.
    m_answers.clear();
    m_asked.clear();
}

void ScriptedDialogs::message(const QString &text)
{
    // Takes no answer from the queue, as is also true of information and compareVersions; queue
    // nothing for them.
    m_asked.push_back({QStringLiteral("message"), {}, text, {}, {}});
}

void ScriptedDialogs::information(const QString &text)
{
    m_asked.push_back({QStringLiteral("information"), {}, text, {}, {}});
}

bool ScriptedDialogs::confirm(const QString &text)
{
    m_asked.push_back({QStringLiteral("confirm"), {}, text, {}, {}});
    const QVariant v = next();
    return v.isValid() && v.toBool();
}

std::optional<QString> ScriptedDialogs::inputQuery(const QString &title, const QString &prompt,
                                                   const QString &proposed)
{
    m_asked.push_back({QStringLiteral("input"), title, prompt, {}, proposed});
    const QVariant v = next();
    // Only an invalid answer cancels; a queued empty QString is returned as accepted empty text.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

QString ScriptedDialogs::nextPath(const QString &kind, const QString &title, const QString &filter,
                                  const QString &startDir)
{
    m_asked.push_back({kind, title, {}, startDir, filter});
    const QVariant v = next();
    // Here a cancel and a queued empty string look the same to the caller: both give an empty
    // path.
    return v.isValid() ? v.toString() : QString();
}

// The default extension is neither recorded nor added, so a queued path comes back exactly as
// given; openPicture and saveFile do the same.
QString ScriptedDialogs::openFile(const QString &title, const QString &filter, const QString &startDir,
                                  const QString &)
{
    return nextPath(QStringLiteral("open"), title, filter, startDir);
}

QString ScriptedDialogs::openPicture(const QString &title, const QString &filter,
                                     const QString &startDir, const QString &)
{
    return nextPath(QStringLiteral("picture"), title, filter, startDir);
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &filter, const QString &startDir,
                                  const QString &)
{
    return nextPath(QStringLiteral("save"), title, filter, startDir);
}

QString ScriptedDialogs::folder(const QString &title, const QString &startDir)
{
    return nextPath(QStringLiteral("folder"), title, {}, startDir);
}

std::optional<FontChoice> ScriptedDialogs::font(const FontChoice &)
{
    m_asked.push_back({QStringLiteral("font"), {}, {}, {}, {}});
    const QVariant v = next();
    // An answer of another type is used up and counts as a cancel.
    if (!v.canConvert<FontChoice>())
        return std::nullopt;
    return v.value<FontChoice>();
}

VersionChoice ScriptedDialogs::chooseVersion(const VersionQuestion &question)
{
    m_asked.push_back({QStringLiteral("version"), {}, question.text, {}, {}});
    const QVariant v = next();
    // The int is cast without a range check, so queue only values that VersionChoice has.
    return v.isValid() ? VersionChoice(v.toInt()) : VersionChoice::KeepMine;
}

void ScriptedDialogs::compareVersions(const VersionQuestion &question, const QString &mine, const QString &theirs)
{
    // Asked has no fields for two versions, so title holds the question's compare text, text the
    // user's version and filter the other one.
    m_asked.push_back({QStringLiteral("compare"), question.compare, mine, {}, theirs});
}
