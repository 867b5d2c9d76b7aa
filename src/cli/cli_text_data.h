#pragma once

#include "cli/cli_commands.h"

#include <QString>

// The text lines of a plain-text node data file, after its format line.
int printPlainTextFile(CliContext &ctx, const QString &path, const QByteArray &bytes);
// One line per picture of an image node data file: the displayed width "x" height, then a tab and
// the text when the picture carries one. A damaged file prints what was read and exits with 1.
int printPictureFile(CliContext &ctx, const QString &path, const QByteArray &bytes);
