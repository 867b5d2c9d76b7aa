#include "platform/damaged_copy.h"

#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool holds(const QFileInfo &info, const QByteArray &bytes)
{
    // The size is compared first, so a file of another length is never read.
    if (!info.isFile() || info.isSymLink() || info.size() != bytes.size())
        return false;
    QByteArray earlier;
    return readFileWhole(info.filePath(), &earlier) == 0 && earlier == bytes;
}

} // namespace

DamagedCopy keepDamagedCopy(const QString &path)
{
    DamagedCopy result;
    QByteArray original;
    if (const FileError::Code code = readFileWhole(path, &original)) {
        result.fileError = code;
        return result;
    }
    // The copy may be read by whoever may read the original, and by no one else.
    const int permissions = filePermissions(path);
    const QString base = path + QStringLiteral(".damaged");
    for (int n = 0;; ++n) {
        const QString name = n == 0 ? base : base + QLatin1Char('.') + QString::number(n);
        const QFileInfo info(name);
        if (info.exists() || info.isSymLink()) {
            if (holds(info, original)) {
                // A copy kept before may be more open than the original is now.
                const int kept = filePermissions(name);
                if ((kept & permissions) != kept)
                    ::chmod(QFile::encodeName(name).constData(), mode_t(kept & permissions));
                result.path = name;
                return result;
            }
            continue;
        }
        if (const FileError::Code code = writeNewFile(name, original, permissions)) {
            result.fileError = code;
            return result;
        }
        result.path = name;
        return result;
    }
}
