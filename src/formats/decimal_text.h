#pragma once

#include <QStringView>
#include <optional>

// A whole decimal number written as an optional sign and digits only, within [min, max].
std::optional<qint64> decimalValue(QStringView text, qint64 min, qint64 max);
