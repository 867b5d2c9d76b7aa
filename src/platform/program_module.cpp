/*
 * Finds a function in the first usable library of a path list. resolve() takes the paths in order,
 * gathers a reason for each one it passes over, and keeps the outcome for later calls.
 */
#include "platform/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

bool anyoneMayWrite(const QFileInfo &info) { return info.permissions().testFlag(QFileDevice::WriteOther); }

} // namespace

QStringList ProgramModule::defaultPaths(const QString &fileName, const QString &executableFolder)
{
    const QDir exe(executableFolder);
    return {QDir::cleanPath(exe.absoluteFilePath(fileName)),
            QDir::cleanPath(exe.absoluteFilePath(QStringLiteral(PRAMO_INSTALLED_MODULE_DIR "/") + fileName))};
}

QStringList ProgramModule::defaultPaths(const QString &fileName)
{
    return defaultPaths(fileName, QCoreApplication::applicationDirPath());
}

QFunctionPointer ProgramModule::resolve(const char *symbol)
{
    // The first call settles the answer: a later one gets the same pointer even for another
    // symbol, and a failure is not tried again.
    if (m_tried)
        return m_function;
    m_tried = true;
    QStringList reasons;
    for (const QString &path : m_paths) {
        // A missing file is not refused here but goes on to load(), whose error text becomes its
        // reason.
        const QFileInfo file(path);
        // Whoever may replace the module would run code in the program.
        if (file.exists() && (anyoneMayWrite(file) || anyoneMayWrite(QFileInfo(file.absolutePath())))) {
            reasons << path + QStringLiteral(": not loaded, since anyone may write the file or its folder");
            continue;
        }
        m_library.setFileName(path);
        if (!m_library.load()) {
            reasons << m_library.errorString();
            continue;
        }
        m_function = m_library.resolve(symbol);
        if (m_function)
            return m_function;
        reasons << m_library.errorString();
        // One QLibrary serves all the paths, so a library without the symbol is let go before the
        // next is tried.
        m_library.unload();
    }
    m_error = reasons.join(QStringLiteral("; "));
    return nullptr;
}
