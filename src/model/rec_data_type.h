#pragma once

#include "formats/field.h"
#include "model/data_kind.h"

#include <QString>

// The record of a node that carries data. Its viewer is not here: the widgets keep viewers
// keyed by node.
struct rec_data_type {
    // Kind code, "@", data file name; the name is empty while the data was never saved ("MS@").
    QString data_ref;

    QString kindCode() const { return GetField(data_ref, QLatin1Char('@'), 1); }
    DataKind kind() const { return DataKindFromCode(kindCode()); }
    QString fileName() const { return GetField(data_ref, QLatin1Char('@'), 2); }
};
