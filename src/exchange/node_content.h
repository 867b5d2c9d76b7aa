#pragma once

#include "exchange/exchange_note.h"
#include "formats/fontspec.h"
#include "formats/picture_records.h"
#include "formats/rtf_document.h"
#include "model/data_kind.h"

#include <QStringList>

// A node's data as the writers of other formats take it, read with the program's own readers.
struct NodeContent {
    DataKind kind = DataKind::None;
    FontSpec plainFont;           // plain text: the font of its format line
    QStringList plainLines;       // plain text
    RtfDocument formatted;        // formatted text
    RawPictureRecords pictures;   // pictures, each the picture as stored with its text
};

// Reads the data file of dataRef in folder's Res. A data file never saved gives empty content;
// a missing, unreadable or damaged one gives what could be read and a note.
NodeContent readNodeContent(const QString &folder, const QString &dataRef, const QString &where,
                            ExchangeNotes &notes);
