#pragma once

#include "exchange/exchange_error.h"
#include "exchange/exchange_note.h"

struct ImportResult {
    ExchangeError error;  // set when nothing was made (a made folder is removed again)
    ExchangeNotes notes;  // what was not carried over whole
    qint64 nodes = 0;     // nodes of the new collection
};
