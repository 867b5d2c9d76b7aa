#include "platform/safe_file.h"

#include "platform/file_error.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>

int writeFileWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    errno = 0;
    // Unbuffered: a buffered short write (a full disk) can pass through commit() unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileErrorCode(file, errno);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // Without a commit the temporary file goes and the old file stays.
        const int code = fileErrorCode(file, errno);
        return code ? code : 101;
    }
    return 0;
}

int readFileWhole(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = fileErrorCode(file, errno);
        return code ? code : 2;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int code = fileErrorCode(file, errno);
        return code ? code : 100;
    }
    return 0;
}
