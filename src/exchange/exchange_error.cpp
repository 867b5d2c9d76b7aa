/*
 * Turns an error into one English sentence, picked by its kind and filled with the path and, for
 * some kinds, the detail.
 */
#include "exchange/exchange_error.h"

QString ExchangeError::english(const QString &fileErrorWords) const
{
    // A detail of its own wins over the file error code. With code 5, no detail and no words
    // given, this yields "file error 5".
    const QString detail = fileError && this->detail.isEmpty()
                               ? (fileErrorWords.isEmpty() ? QStringLiteral("file error %1").arg(fileError) : fileErrorWords)
                               : this->detail;
    switch (kind) {
    case Kind::None: return {};
    case Kind::OutputNotEmpty: return QStringLiteral("%1: the output folder is not empty").arg(path);
    case Kind::NewFolderExists: return QStringLiteral("%1: already exists; an import makes a new collection").arg(path);
    case Kind::NotCollection: return QStringLiteral("%1: not a collection (no Res folder or tree file)").arg(path);
    // arg() with two strings fills both places in one pass, so a "%2" inside the path is left
    // alone.
    case Kind::SourceUnreadable: return QStringLiteral("%1: cannot be read: %2").arg(path, detail);
    case Kind::CannotWrite: return QStringLiteral("%1: cannot be written: %2").arg(path, detail);
    case Kind::PasswordProtected:
        return QStringLiteral("%1: a password-protected document; save it without a password first").arg(path);
    case Kind::NotCherryTree: return QStringLiteral("%1: not a CherryTree document: %2").arg(path, detail);
    case Kind::Cancelled: return QStringLiteral("stopped");
    }
    return {};
}
