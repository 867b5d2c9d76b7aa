#include "platform/safe_file.h"

#include "platform/file_error.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int readFileWhole(const QString &path, QByteArray *bytes, qint64 sizeLimit)
{
    bytes->clear();
    // Opened without blocking, so that a FIFO with no writer cannot hold the caller; what the
    // descriptor is, not what the name was a moment ago, decides whether it is read.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = fileErrorCodeFromErrno(errno);
        return code ? code : 2;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kFileErrorNotRegular;
    }
    if (st.st_size > sizeLimit) {
        ::close(fd);
        return kFileErrorTooLarge;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return 100;
    }
    // The size may change while it is read: never more than the bound plus one byte is taken.
    // Read straight into the array, one byte beyond the size to see the end: a bounce buffer
    // copied every byte once more.
    const qint64 most = sizeLimit + 1;
    qint64 used = 0;
    bytes->resize(qsizetype(std::min<qint64>(qint64(st.st_size) + 1, most)));
    errno = 0;
    for (;;) {
        if (used == bytes->size())
            bytes->resize(qsizetype(std::min<qint64>(std::max<qint64>(2 * used, 64 * 1024), most)));
        const qint64 got = file.read(bytes->data() + used, bytes->size() - used);
        if (got < 0) {
            const int code = fileErrorCode(file, errno);
            bytes->clear();
            return code ? code : 100;
        }
        if (got == 0)
            break;
        used += got;
        if (used > sizeLimit) {
            bytes->clear();
            return kFileErrorTooLarge;
        }
    }
    bytes->resize(qsizetype(used));
    return 0;
}
