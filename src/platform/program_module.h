#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

// A part of the program kept in a module of its own, so that what it loads costs the start
// nothing. The module lies beside the executable (a build) and in the module folder of the
// install, relative to the executable; never in the current folder or on a search path.
class ProgramModule {
public:
    // The files tried in turn for fileName ("pramo-help.so").
    static QStringList defaultPaths(const QString &fileName, const QString &executableFolder);
    static QStringList defaultPaths(const QString &fileName);

    explicit ProgramModule(QStringList paths) : m_paths(std::move(paths)) {}
    // Other files to try; only before the first resolve().
    void setPaths(QStringList paths) { m_paths = std::move(paths); }

    // The function of that name from the first file that loads and has it; loaded once, and
    // never unloaded. Null when none does; errorText() then names each file with its reason.
    QFunctionPointer resolve(const char *symbol);
    QString errorText() const { return m_error; }

private:
    QStringList m_paths;
    bool m_tried = false;
    QFunctionPointer m_function = nullptr;
    QString m_error;
    QLibrary m_library;
};
