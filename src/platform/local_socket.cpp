/*
 * Checks who may enter a folder, turns a path into a Unix socket address, and opens a listening
 * socket at such an address.
 */
#include "platform/local_socket.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace local_socket {

bool isPrivateFolder(const QString &folder)
{
    // lstat() does not follow a symbolic link, so a link to a folder fails S_ISDIR.
    struct stat st {};
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool address(const QString &path, sockaddr_un &address)
{
    const QByteArray encoded = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for its closing zero: where sun_path has 108 bytes, 107 fit and 108
    // are refused.
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

int listenOwnerOnly(const sockaddr_un &address, int backlog)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        // close() may change errno, so the reason is kept across it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // bind() has already made the socket file, so a failure from here on removes it too.
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, backlog) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(address.sun_path);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace local_socket
