#include "platform/safe_file.h"

#include "platform/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Temporary files of our saves carry this mark and six random characters, so that the leftover
// of a save killed midway is told from anything the user keeps beside the file.
const QLatin1StringView kSaveMark(".pramo-save-");
constexpr int kRandomLength = 6;

QString temporaryPath(const QString &target)
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The mark must fit beside a name that is near the file system's limit of 255 bytes.
    const QFileInfo info(target);
    QString base = info.fileName();
    const qsizetype room = 255 - kSaveMark.size() - kRandomLength;
    while (!base.isEmpty() && QFile::encodeName(base).size() > room)
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    QString name = info.dir().filePath(base) + kSaveMark;
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(chars[QRandomGenerator::global()->bounded(int(sizeof chars - 1))]);
    return name;
}

FileError::Code errnoCode(FileError::Code fallback) { return fileErrorCodeFromErrno(errno, fallback); }

// The permission bits of the first regular file in folder, other than our temporary files.
bool modelFileMode(const QByteArray &folder, mode_t *mode)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        if (isSaveLeftover(QFile::decodeName(entry->d_name)))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            *mode = st.st_mode & 0777;
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// A new file gets no more than the collection's other files allow: those beside it, or, in a
// folder that holds none yet (a fresh Res), those in the folder above (the tree file). What the
// umask allows has been applied at creation already, so the mode only ever narrows.
void narrowNewFileMode(int fd, const QString &target)
{
    const QFileInfo info(target);
    mode_t model = 0;
    if (!modelFileMode(QFile::encodeName(info.absolutePath()), &model)
        && !modelFileMode(QFile::encodeName(QFileInfo(info.absolutePath()).absolutePath()), &model))
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 0777 & model) != (st.st_mode & 0777))
        ::fchmod(fd, st.st_mode & 0777 & model);
}

// Makes a rename in the folder last through a power cut, as the file's own sync does its bytes.
// Only a failure of the disk counts: some file systems can't open or sync a folder, and a save
// there must not fail every time.
bool syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || (errno != EIO && errno != ENOSPC && errno != EDQUOT);
    const int syncErrno = errno;
    ::close(fd);
    errno = syncErrno;
    return synced;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(left, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Writes the bytes to the new file fd named name and closes it, synced. On failure the file goes.
// A file system that can't sync says so with EINVAL or ENOTSUP; that is no failure.
FileError::Code writeSyncedAndClose(int fd, const QByteArray &name, const QByteArray &bytes)
{
    const bool written = writeAll(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS);
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(name.constData());
        errno = written ? errno : writeErrno;
        return errnoCode(FileError::WriteFailed);
    }
    return FileError::None;
}

} // namespace

FileError::Code writeNewFile(const QString &path, const QByteArray &bytes, int permissions)
{
    const QByteArray name = QFile::encodeName(path);
    // Private until its own bits are set, whatever the umask; a file system that keeps no modes
    // of its own refuses them, and then the file stays as private as it can be.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errnoCode(FileError::AccessDenied);
    ::fchmod(fd, mode_t(permissions) & 0777);
    if (const FileError::Code code = writeSyncedAndClose(fd, name, bytes))
        return code;
    if (!syncFolder(QFile::encodeName(QFileInfo(path).absolutePath())))
        return errnoCode(FileError::WriteFailed);
    return FileError::None;
}

FileError::Code writeFileWhole(const QString &path, const QByteArray &bytes)
{
    // A link is written through to its target, as it always was; the link itself stays.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    // The new file keeps the old one's permissions (narrowNewFileMode says what a new one gets).
    struct stat old {};
    const QByteArray targetName = QFile::encodeName(target);
    const bool existed = ::stat(targetName.constData(), &old) == 0;

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = QFile::encodeName(temporaryPath(target));
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errnoCode(FileError::AccessDenied);
    }
    if (fd < 0)
        return errnoCode(FileError::AccessDenied);
    if (existed)
        ::fchmod(fd, old.st_mode & 07777);
    else
        narrowNewFileMode(fd, target);

    // Synced before the rename, so that a crash of the machine cannot leave an empty file under
    // the good name.
    if (const FileError::Code code = writeSyncedAndClose(fd, tempName, bytes))
        return code;
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        const int renameErrno = errno;
        ::unlink(tempName.constData());
        errno = renameErrno;
        return errnoCode(FileError::WriteFailed);
    }
    // The new file is in place; a failed sync of its folder is still said, since the save may
    // not outlast a power cut, and a save again is harmless.
    if (!syncFolder(QFile::encodeName(QFileInfo(target).absolutePath())))
        return errnoCode(FileError::WriteFailed);
    return FileError::None;
}

int filePermissions(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : 0600;
}

FileError::Code moveIntoPlace(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errnoCode(FileError::AccessDenied);
    if (!syncFolder(QFile::encodeName(QFileInfo(to).absolutePath())))
        return errnoCode(FileError::WriteFailed);
    return FileError::None;
}

bool isSaveLeftover(const QString &fileName)
{
    const qsizetype mark = fileName.lastIndexOf(kSaveMark);
    if (mark <= 0 || fileName.size() != mark + kSaveMark.size() + kRandomLength)
        return false;
    for (qsizetype i = mark + kSaveMark.size(); i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

int removeSaveLeftovers(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    // Only regular files named by our own saves; never a link, whatever its name.
    const QStringList names = dir.entryList({QStringLiteral("*") + kSaveMark + QStringLiteral("*")},
                                            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!isSaveLeftover(name))
            continue;
        const QByteArray full = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(full.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
            && ::unlink(full.constData()) == 0)
            ++removed;
    }
    return removed;
}

FileError::Code openFileToRead(const QString &path, qint64 sizeLimit, int *fd, qint64 *size)
{
    // Opened without blocking, so that a FIFO with no writer cannot hold the caller; what the
    // descriptor is, not what the name was a moment ago, decides whether it is read.
    const QByteArray name = QFile::encodeName(path);
    *fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0)
        return fileErrorCodeFromErrno(errno, FileError::NotFound);
    struct stat st {};
    FileError::Code code = FileError::None;
    if (::fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode))
        code = FileError::NotRegular;
    else if (st.st_size > sizeLimit)
        code = FileError::TooLarge;
    if (code) {
        ::close(*fd);
        *fd = -1;
        return code;
    }
    *size = st.st_size;
    return FileError::None;
}

FileError::Code readFileInPieces(const QString &path, qint64 sizeLimit, const std::function<bool(QByteArrayView)> &take,
                     qsizetype pieceSize)
{
    int fd = -1;
    qint64 size = 0;
    if (const FileError::Code code = openFileToRead(path, sizeLimit, &fd, &size))
        return code;
    QByteArray piece(std::max<qsizetype>(1, pieceSize), Qt::Uninitialized);
    qint64 total = 0;
    FileError::Code code = FileError::None;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), size_t(piece.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            code = fileErrorCodeFromErrno(errno, FileError::ReadFailed);
            break;
        }
        if (got == 0)
            break;
        total += got;
        if (total > sizeLimit) {
            code = FileError::TooLarge;
            break;
        }
        if (!take(QByteArrayView(piece.constData(), qsizetype(got))))
            break;
    }
    ::close(fd);
    return code;
}

FileError::Code readFileWhole(const QString &path, QByteArray *bytes, qint64 sizeLimit)
{
    bytes->clear();
    int fd = -1;
    qint64 size = 0;
    if (const FileError::Code code = openFileToRead(path, sizeLimit, &fd, &size))
        return code;
    // Read straight into the result: a search reads thousands of small files, and a wrapper or a
    // copy through a buffer would cost more than the read. The size may change while it is read:
    // never more than the bound plus one byte is taken.
    const qsizetype expected = qsizetype(size);
    bytes->resize(expected + 1);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes->size()) {
            if (have > sizeLimit) {
                ::close(fd);
                bytes->clear();
                return FileError::TooLarge;
            }
            bytes->resize(qsizetype(std::min<qint64>(sizeLimit + 1, qint64(have) * 2 + 64 * 1024)));
        }
        const ssize_t got = ::read(fd, bytes->data() + have, size_t(bytes->size() - have));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const FileError::Code code = fileErrorCodeFromErrno(errno, FileError::ReadFailed);
            ::close(fd);
            bytes->clear();
            return code;
        }
        if (got == 0)
            break;
        have += qsizetype(got);
    }
    ::close(fd);
    if (have > sizeLimit) {
        bytes->clear();
        return FileError::TooLarge;
    }
    bytes->resize(have);
    return FileError::None;
}
