#pragma once

#include "formats/rtf_read_status.h"

#include <QByteArray>
#include <QString>

struct RtfPlainTextResult {
    QString text;
    RtfReadStatus status;
};

// The text of RTF without its formatting, for search and the command line: every paragraph and
// every line break inside one ends a line with '\n'. A final \par ends the last line; it adds no
// empty one. Reads exactly what readRtf reads, only faster.
RtfPlainTextResult rtfToPlainText(const QByteArray &rtf);
