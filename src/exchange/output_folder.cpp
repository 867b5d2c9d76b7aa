#include "exchange/output_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

ExchangeError prepareOutputFolder(const QString &dir)
{
    const QFileInfo info(dir);
    if (info.exists() || info.isSymLink()) {
        if (!info.isDir())
            return {ExchangeError::Kind::CannotWrite, dir, QStringLiteral("not a folder")};
        if (!QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            return {ExchangeError::Kind::OutputNotEmpty, dir, {}};
        return {};
    }
    if (!QDir().mkpath(dir))
        return {ExchangeError::Kind::CannotWrite, dir, QStringLiteral("the folder cannot be made")};
    return {};
}

ExchangeError writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {ExchangeError::Kind::CannotWrite, path, file.errorString()};
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        file.remove();
        return {ExchangeError::Kind::CannotWrite, path, why};
    }
    file.close();
    if (file.error() != QFile::NoError)
        return {ExchangeError::Kind::CannotWrite, path, file.errorString()};
    return {};
}

ExchangeError makeNewFolder(const QString &path)
{
    // mkdir refuses a name that exists, a link included.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return {ExchangeError::Kind::CannotWrite, path, QString::fromLocal8Bit(std::strerror(errno))};
    return {};
}
