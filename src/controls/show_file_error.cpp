#include "controls/show_file_error.h"

#include "model/file_error_text.h"
#include "platform/dialogs.h"

void ShowFileError(int code)
{
    dialogs().information(FileErrorText(code));
}
