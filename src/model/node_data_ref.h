#pragma once

#include "formats/field.h"
#include "model/data_kind.h"

#include <QString>

// The record of a node that carries data. Its viewer is not here: the widgets keep viewers
// keyed by node.
struct NodeDataRef {
    // Kind code, "@", data file name; the name is empty while the data was never saved ("MS@").
    QString data_ref;

    QString kindCode() const { return getField(data_ref, QLatin1Char('@'), 1); }
    DataKind kind() const { return dataKindFromCode(kindCode()); }
    QString fileName() const { return getField(data_ref, QLatin1Char('@'), 2); }
};
