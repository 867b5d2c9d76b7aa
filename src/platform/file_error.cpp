#include "platform/file_error.h"

#include <cerrno>

namespace {

// The table's code of an error number, 0 when the table has none for it.
int tableCode(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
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

// The error numbers whose table text says the cause already; the others carry their number.
bool tableTextSaysIt(int err)
{
    return err == ENOENT || err == ENOTDIR || err == EMFILE || err == EACCES || err == EINVAL;
}

} // namespace

int fileErrorCodeFromErrno(int err, int fallback)
{
    // A failed read or write on the device is the caller's read error or write error.
    const int code = err == EIO && (fallback == 100 || fallback == 101) ? fallback
                   : tableCode(err) ? tableCode(err)
                                    : fallback;
    if (code == 0 || err <= 0 || tableTextSaysIt(err))
        return code;
    return code | (err << kFileErrorReasonShift);
}

int fileErrorCode(const QFileDevice &file, int savedErrno)
{
    int fallback = 0;
    switch (file.error()) {
    case QFileDevice::ReadError: fallback = 100; break;
    case QFileDevice::WriteError: fallback = 101; break;
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError: fallback = 5; break;
    case QFileDevice::ResourceError: fallback = 4; break;
    default: break;
    }
    return fileErrorCodeFromErrno(savedErrno, fallback);
}
