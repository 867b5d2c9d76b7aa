/*
 * Turns error numbers into interface text by searching two constant tables from the front.
 * fileErrorText() splits its code in two: fileErrorTableCode() gives the part that picks the main
 * message from kTexts, and fileErrorReason() gives a system error number, which systemErrorText()
 * words from kCauses. The tables hold text identifiers, not strings, so the wording is fetched
 * through tx() at each call.
 */
#include "model/file_error_text.h"

#include "platform/file_error.h"
#include "texts/texts.h"

#include <array>
#include <cerrno>

namespace {

// The code is a FileError value in kTexts and an errno value in kCauses, so an entry belongs to
// one table only.
struct Entry {
    int code;
    Txt text;
};

constexpr std::array kTexts{
    Entry{FileError::NotFound, Txt::file_error_2},
    Entry{FileError::PathNotFound, Txt::file_error_3},
    Entry{FileError::TooManyOpen, Txt::file_error_4},
    Entry{FileError::AccessDenied, Txt::file_error_5},
    Entry{FileError::InvalidAccess, Txt::file_error_12},
    Entry{FileError::InvalidDrive, Txt::file_error_15},
    Entry{FileError::CurrentFolder, Txt::file_error_16},
    Entry{FileError::ReadFailed, Txt::file_error_100},
    Entry{FileError::WriteFailed, Txt::file_error_101},
    Entry{FileError::NotAssigned, Txt::file_error_102},
    Entry{FileError::NotOpen, Txt::file_error_103},
    Entry{FileError::NotOpenForInput, Txt::file_error_104},
    Entry{FileError::NotOpenForOutput, Txt::file_error_105},
    Entry{FileError::InvalidNumber, Txt::file_error_106},
    Entry{FileError::WriteProtected, Txt::file_error_150},
    Entry{FileError::NotRegular, Txt::file_error_160},
    Entry{FileError::TooLarge, Txt::file_error_161},
    Entry{FileError::ChangedOutside, Txt::file_error_170},
};

// Several numbers may share one text: EPIPE, ECONNRESET and ECONNABORTED all read as a broken
// connection. EDQUOT is listed only where the C library defines it; a number that some platform
// lacks needs the same guard, or the build fails there.
constexpr std::array kCauses{
    Entry{ENOSPC, Txt::system_error_no_space},
#ifdef EDQUOT
    Entry{EDQUOT, Txt::system_error_quota},
#endif
    Entry{EFBIG, Txt::system_error_file_too_big},
    Entry{EOVERFLOW, Txt::system_error_file_too_big},
    Entry{EROFS, Txt::system_error_read_only},
    Entry{EACCES, Txt::system_error_access},
    Entry{EPERM, Txt::system_error_not_permitted},
    Entry{ENAMETOOLONG, Txt::system_error_name_too_long},
    Entry{ELOOP, Txt::system_error_link_loop},
    Entry{ENOTDIR, Txt::system_error_not_folder},
    Entry{EISDIR, Txt::system_error_is_folder},
    Entry{ENOENT, Txt::system_error_no_such_file},
    Entry{EEXIST, Txt::system_error_exists},
    Entry{EIO, Txt::system_error_io},
    Entry{EBUSY, Txt::system_error_busy},
    Entry{ETXTBSY, Txt::system_error_busy},
    Entry{EMFILE, Txt::system_error_too_many_open},
    Entry{ENFILE, Txt::system_error_too_many_open_system},
    Entry{ENOMEM, Txt::system_error_no_memory},
    Entry{ENODEV, Txt::system_error_no_device},
    Entry{ENXIO, Txt::system_error_no_device},
    Entry{EXDEV, Txt::system_error_cross_device},
    Entry{ESTALE, Txt::system_error_stale},
    Entry{EAGAIN, Txt::system_error_try_again},
    Entry{EINTR, Txt::system_error_interrupted},
    Entry{ETIMEDOUT, Txt::system_error_timed_out},
    Entry{ECONNREFUSED, Txt::system_error_refused},
    Entry{ECONNRESET, Txt::system_error_connection_broken},
    Entry{EPIPE, Txt::system_error_connection_broken},
    Entry{ECONNABORTED, Txt::system_error_connection_broken},
    Entry{EBADF, Txt::system_error_closed},
    Entry{ENOTCONN, Txt::system_error_not_connected},
    Entry{EHOSTUNREACH, Txt::system_error_unreachable},
    Entry{ENETUNREACH, Txt::system_error_unreachable},
    Entry{ENETDOWN, Txt::system_error_unreachable},
};

} // namespace

QString fileErrorText(int code)
{
    const int table = fileErrorTableCode(code);
    // Stands unless the search below finds an entry.
    QString text = tx(Txt::file_error_other);
    for (const Entry &e : kTexts) {
        if (e.code == table) {
            text = tx(e.text);
            break;
        }
    }
    // Zero means the code carries no cause. The cause is added even when the main code was not in
    // the table, so an unknown error can still say why it happened.
    if (const int cause = fileErrorReason(code))
        text += QLatin1Char(' ') + tx(Txt::file_error_reason).arg(systemErrorText(cause));
    return text;
}

QString systemErrorText(int err)
{
    for (const Entry &e : kCauses) {
        if (e.code == err)
            return tx(e.text);
    }
    // An unlisted number is passed into the text itself, so the message can still show which error
    // it was.
    return tx(Txt::system_error_other).arg(err);
}
