/*
 * Saves the bytes of a damaged file under a free name beside it. keepDamagedCopy reads the
 * original once, then tries names in turn: holds() recognises an earlier identical copy, and
 * writeNewFile fills the first free name.
 */
#include "platform/damaged_copy.h"

#include "platform/file_error.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

bool holds(const QFileInfo &info, const QByteArray &bytes)
{
    // The size is compared first, so a file of another length is never read.
    if (!info.isFile() || info.isSymLink() || info.size() != bytes.size())
        return false;
    QByteArray earlier;
    return readFileWhole(info.filePath(), &earlier) == 0 && earlier == bytes;
}

// A new file only: an existing one is never truncated, and a failed write leaves nothing behind.
int writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    errno = 0;
    // NewOnly makes the open fail if the name was taken after the caller's check.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const int code = fileErrorCode(file, errno);
        // 0 means success to the caller, so an unrecognised failure still needs a code.
        return code ? code : 5;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int code = fileErrorCode(file, errno);
        file.remove();
        return code ? code : 101;
    }
    return 0;
}

} // namespace

DamagedCopy keepDamagedCopy(const QString &path)
{
    DamagedCopy result;
    QByteArray original;
    if (const int code = readFileWhole(path, &original)) {
        result.fileError = code;
        return result;
    }
    const QString base = path + QStringLiteral(".damaged");
    for (int n = 0;; ++n) {
        const QString name = n == 0 ? base : base + QLatin1Char('.') + QString::number(n);
        const QFileInfo info(name);
        // exists() follows links and is false for a dangling one; isSymLink() keeps that name from
        // counting as free.
        if (info.exists() || info.isSymLink()) {
            if (holds(info, original)) {
                result.path = name;
                return result;
            }
            continue;
        }
        if (const int code = writeNewFile(name, original)) {
            result.fileError = code;
            return result;
        }
        result.path = name;
        return result;
    }
}
