#pragma once

#include "formats/rtf_read_status.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

struct RtfPlainTextResult {
    QString text;
    RtfReadStatus status;
};

// The text of RTF without its formatting, for search and the command line: every paragraph and
// every line break inside one ends a line with '\n'. A final \par ends the last line; it adds no
// empty one. Reads exactly what readRtf reads, only faster.
RtfPlainTextResult rtfToPlainText(const QByteArray &rtf);
// The same text handed over in pieces of about 64 Ki characters as it is read, each ending on a
// whole character, so that a big file's text need not be held whole.
RtfReadStatus rtfToPlainText(const QByteArray &rtf, const std::function<void(QStringView)> &take);
