#pragma once

#include "formats/rtf_document.h"

#include <QByteArray>

// RTF that other programs open with the same text and formatting: ASCII only, every other
// character as \uN with its cp1251 byte as the fallback for readers that know no Unicode.
// readRtf gives back the document it was written from, up to adjacent runs of one format
// (read as one run) and sizes, which are kept to half points.
QByteArray writeRtf(const RtfDocument &document);
