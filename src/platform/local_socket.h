#pragma once

#include <QString>

#include <sys/un.h>

// What the program's own local sockets share: a folder only this user can enter, an address that
// holds the whole path, and a listening socket only its owner may connect to.
namespace local_socket {

// A real folder of this user that nobody else may enter: nobody else can put a socket there or
// reach one.
bool isPrivateFolder(const QString &folder);

// False when the path does not fit the address whole: the kernel would take a shortened one.
bool address(const QString &path, sockaddr_un &address);

// A non-blocking socket listening at the address, readable and writable by its owner only, or -1
// with errno set. Nobody can connect before listen(), so the socket is the user's own before
// anyone can.
int listenOwnerOnly(const sockaddr_un &address, int backlog);

} // namespace local_socket
