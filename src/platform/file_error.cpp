/*
 * Translates errno values and Qt file errors into one set of numeric codes. errno is tried first
 * because it tells more causes apart; Qt's error fills in when it isn't recognised. Zero means
 * neither gave a code.
 */
#include "platform/file_error.h"

#include <cerrno>

int fileErrorCodeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EINVAL: return 12;
    case ENODEV:
    case ENXIO: return 15;
    case EBUSY: return 16;
    case EROFS: return 150;
    case EIO: return 100;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 101;
    default: return 0;
    }
}

int fileErrorCode(const QFileDevice &file, int savedErrno)
{
    // The caller should clear errno before the file operation, or an older value could decide the
    // result.
    if (const int code = fileErrorCodeFromErrno(savedErrno))
        return code;
    switch (file.error()) {
    case QFileDevice::ReadError: return 100;
    case QFileDevice::WriteError: return 101;
    case QFileDevice::OpenError: return 5;
    case QFileDevice::PermissionsError: return 5;
    case QFileDevice::ResourceError: return 4;
    default: return 0;
    }
}
