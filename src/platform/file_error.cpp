#include "platform/file_error.h"

#include <cerrno>

namespace {

// The table's code of an error number, 0 when the table has none for it.
FileError::Code tableCode(int err)
{
    switch (err) {
    case ENOENT: return FileError::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return FileError::PathNotFound;
    case EMFILE:
    case ENFILE: return FileError::TooManyOpen;
    case EACCES:
    case EPERM:
    case EISDIR: return FileError::AccessDenied;
    case EINVAL: return FileError::InvalidAccess;
    case ENODEV:
    case ENXIO: return FileError::InvalidDrive;
    case EBUSY: return FileError::CurrentFolder;
    case EROFS: return FileError::WriteProtected;
    case EIO: return FileError::ReadFailed;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileError::WriteFailed;
    default: return FileError::None;
    }
}

// The error numbers whose table text says the cause already; the others carry their number.
bool tableTextSaysIt(int err)
{
    return err == ENOENT || err == ENOTDIR || err == EMFILE || err == EACCES || err == EINVAL;
}

} // namespace

FileError::Code fileErrorCodeFromErrno(int err, FileError::Code fallback)
{
    // A failed read or write on the device is the caller's read error or write error.
    const FileError::Code code = err == EIO && (fallback == FileError::ReadFailed || fallback == FileError::WriteFailed) ? fallback
                   : tableCode(err) ? tableCode(err)
                                    : fallback;
    if (code == 0 || err <= 0 || tableTextSaysIt(err))
        return code;
    return FileError::Code(code | (err << kFileErrorReasonShift));
}

FileError::Code fileErrorCode(const QFileDevice &file, int savedErrno)
{
    FileError::Code fallback = FileError::None;
    switch (file.error()) {
    case QFileDevice::ReadError: fallback = FileError::ReadFailed; break;
    case QFileDevice::WriteError: fallback = FileError::WriteFailed; break;
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError: fallback = FileError::AccessDenied; break;
    case QFileDevice::ResourceError: fallback = FileError::TooManyOpen; break;
    default: break;
    }
    return fileErrorCodeFromErrno(savedErrno, fallback);
}
