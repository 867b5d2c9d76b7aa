/*
 * Finds language files in an ordered list of folders and loads one into the interface texts.
 * languageFolders() builds the list anew at each call; languageFileNames() and languageFilePath()
 * both walk it, and applyLanguage() reads the file at the path the latter returns.
 */
#include "model/language_files.h"

#include "platform/program_folder.h"
#include "texts/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kPattern = QStringLiteral("*.lang");
} // namespace

QStringList languageFolders()
{
    QStringList folders;
    auto add = [&folders](const QString &folder) {
        // Cleaning turns /opt/bin/../share/pramo into /opt/share/pramo, so a folder spelled in two
        // ways is listed once.
        const QString clean = QDir::cleanPath(folder);
        if (!folders.contains(clean))
            folders << clean;
    };
    // applicationDirPath() needs an application object; without one only the program folder is
    // searched.
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exe.isEmpty())
        add(exe);
    add(programFolder());
    if (!exe.isEmpty()) {
        const QString installed = exe + QStringLiteral("/../share/pramo");
        if (QFileInfo(installed).isDir())
            add(installed);
    }
    return folders;
}

QStringList languageFileNames()
{
    QStringList names;
    for (const QString &folder : languageFolders()) {
        const QStringList found = QDir(folder).entryList({kPattern}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : found) {
            if (!names.contains(name))
                names << name;
        }
    }
    names.sort();
    return names;
}

QString languageDisplayName(const QString &fileName)
{
    // The pattern without its star is the suffix ".lang"; a file named just that keeps its whole
    // name, as nothing would be left of it.
    const QString suffix = kPattern.mid(1);
    if (fileName.size() > suffix.size() && fileName.endsWith(suffix))
        return fileName.chopped(suffix.size());
    return fileName;
}

QString languageFilePath(const QString &name)
{
    // A name from the settings file is looked up in our folders only, never as a path.
    if (name.isEmpty() || QFileInfo(name).fileName() != name || name == QLatin1String("..")
        || name == QLatin1String("."))
        return {};
    for (const QString &folder : languageFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool applyLanguage(const QString &name)
{
    if (name.isEmpty())
        return true;
    QFile file(languageFilePath(name));
    // An empty name here means languageFilePath() refused the name or found no file.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    texts::applyLanguageFile(file.readAll());
    return true;
}
