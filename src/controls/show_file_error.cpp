/*
 * Shows an information box with the error code's text and, after a line break, the file's path
 * with native separators.
 */
#include "controls/show_file_error.h"

#include "model/file_error_text.h"
#include "platform/dialogs.h"
#include "texts/texts.h"

#include <QDir>

void ShowFileError(int code, const QString &path)
{
    dialogs().information(FileErrorText(code) + QLatin1Char('\n') + tx(Txt::file_error_file)
                          + QDir::toNativeSeparators(path));
}
