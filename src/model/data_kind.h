#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringView>

// The kinds of data a node can carry; the values are the items of the data kind box.
enum class DataKind { None = -1, PlainText = 0, FormattedText = 1, Images = 2 };

// Icon indices of the tree's picture list ("pic0".."pic4").
enum NodeIcon : int {
    IconSection = 0,
    IconSubsection = 1,
    IconPlainText = 2,
    IconFormattedText = 3,
    IconImages = 4,
    NodeIconCount = 5
};

// "MS", "MR", "IM"; empty for None.
QString dataKindCode(DataKind kind);
// None for any other code.
DataKind dataKindFromCode(QStringView code);
// The icon of a node carrying data of the kind; IconSubsection for None.
int dataKindIcon(DataKind kind);
// The most one node's data file may take: 512 MiB of text, 1 GiB of pictures. A larger file is
// refused before it is read, by the program and by pramo-cli alike.
qint64 dataFileSizeLimit(DataKind kind);
