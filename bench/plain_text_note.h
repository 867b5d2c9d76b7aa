#pragma once

#include "formats/plain_text_file.h"

#include <QStringList>

namespace benchgen {

// A plain-text node's file of the given size, the same line over and over, as a user's long note.
inline QByteArray plainTextNote(const QString &line, qsizetype bytes)
{
    QStringList lines;
    qsizetype size = 0;
    while (size < bytes) {
        lines << line;
        size += line.toUtf8().size() + 2;
    }
    return writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0}, lines);
}

} // namespace benchgen
