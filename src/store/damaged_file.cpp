/*
 * Copies a damaged file aside and records each failure in the collection state, where MayWriteOver
 * looks before a rewrite. Both sides clean the path first, so "a//b.txt" and "a/b.txt" are the
 * same entry.
 */
#include "store/damaged_file.h"

#include "model/collection_state.h"
#include "model/file_error_text.h"
#include "platform/damaged_copy.h"
#include "platform/dialogs.h"
#include "store/collection_store.h"

#include <QDir>

bool KeepDamagedFile(const QString &path, const QString &why, Txt keptText)
{
    QSet<QString> &unkept = collection_state().unkept_damaged_files;
    const DamagedCopy copy = KeepDamagedCopy(path);
    if (copy.kept()) {
        // A copy that succeeds on a later attempt lifts the ban an earlier failure set.
        unkept.remove(QDir::cleanPath(path));
        dialogs().message(why + QLatin1Char('\n') + tx(keptText) + QDir::toNativeSeparators(copy.path));
        return true;
    }
    unkept.insert(QDir::cleanPath(path));
    dialogs().message(why + QLatin1Char('\n') + tx(Txt::damaged_copy_failed) + QDir::toNativeSeparators(path)
                      + QLatin1Char('\n') + FileErrorText(copy.fileError));
    return false;
}

bool MayWriteOver(const QString &path)
{
    return !collection_state().unkept_damaged_files.contains(QDir::cleanPath(path));
}
