#pragma once

#include "texts/texts.h"

// A file dialog's filter in the dialogs' "name|patterns|name|patterns" form: the files of one kind,
// then all files, each named in the interface's language.
QString fileFilter(Txt kind, const QString &patterns);
