/*
 * Makes the folders and files of an export without replacing anything that is already there. Each
 * function reports failure through the ExchangeError it returns, with the path and the system's
 * words where errno gives them; an empty error means success. A file that could not be written to
 * its end is removed again.
 */
#include "exchange/output_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errorWords(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

ExchangeError prepareOutputFolder(const QString &dir)
{
    const QFileInfo info(dir);
    // exists() follows links and is false for a dangling one, so isSymLink catches that case and
    // it is refused as not a folder.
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
    // An export writes ten thousand of these: plain calls, without a file object's checks of
    // what it opened. O_EXCL refuses a name that exists, a link included.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return {ExchangeError::Kind::CannotWrite, path, errorWords(errno)};
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so p and left move on by what it took.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved first, because close and unlink may change errno. A write of 0 bytes sets no
            // errno and is reported as a full disk.
            const int code = n == 0 ? ENOSPC : errno;
            ::close(fd);
            ::unlink(name.constData());
            return {ExchangeError::Kind::CannotWrite, path, errorWords(code)};
        }
        p += n;
        left -= n;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(name.constData());
        return {ExchangeError::Kind::CannotWrite, path, errorWords(code)};
    }
    return {};
}

ExchangeError makeNewFolder(const QString &path)
{
    // mkdir refuses a name that exists, a link included.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return {ExchangeError::Kind::CannotWrite, path, errorWords(errno)};
    return {};
}
