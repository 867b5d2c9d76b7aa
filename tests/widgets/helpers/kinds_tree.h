#pragma once

#include "model/data_kind.h"

#include <QByteArray>
#include <QString>

class StoreFixture;

// A collection with a section without data, then one node of each kind, for tests that look at
// what each kind does.
namespace kinds {

inline const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Простой|1|\r\nP|1|Формат|1|\r\nP|1|Рисунки|1|\r\n";
inline const QString kSection = QStringLiteral("0");
inline const QString kPlain = QStringLiteral("0/0");
inline const QString kRich = QStringLiteral("0/1");
inline const QString kPictures = QStringLiteral("0/2");

// Selects the node and gives it the kind through the chooser and SET_DATA, as the user does.
void setKind(StoreFixture &f, const QString &rows, DataKind kind);

} // namespace kinds
