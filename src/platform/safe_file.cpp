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
    // Read straight into the result: a search reads thousands of small files, and a wrapper or a
    // copy through a buffer would cost more than the read. The size may change while it is read:
    // never more than the bound plus one byte is taken.
    const qsizetype expected = qsizetype(std::min<qint64>(st.st_size, sizeLimit));
    bytes->resize(expected + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes->size()) {
            if (have > sizeLimit) {
                ::close(fd);
                bytes->clear();
                return kFileErrorTooLarge;
            }
            bytes->resize(qsizetype(std::min<qint64>(sizeLimit + 1, qint64(have) * 2 + 64 * 1024)));
        }
        const ssize_t got = ::read(fd, bytes->data() + have, size_t(bytes->size() - have));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = fileErrorCodeFromErrno(errno);
            ::close(fd);
            bytes->clear();
            return code ? code : 100;
        }
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    ::close(fd);
    if (have > sizeLimit) {
        bytes->clear();
        return kFileErrorTooLarge;
    }
    bytes->resize(have);
    return 0;
}
