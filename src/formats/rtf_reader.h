#pragma once

#include "formats/rtf_document.h"
#include "formats/rtf_read_status.h"

#include <QByteArray>

struct RtfReadResult {
    RtfDocument document;
    RtfReadStatus status;
};

// Reads RTF as any common writer produces it (RichEdit, Word, LibreOffice, TextEdit). Never fails:
// damaged input yields what could be read, and the status says what was wrong.
RtfReadResult readRtf(const QByteArray &rtf);
