#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <cstdint>

// What a \pict group states about its picture. The data stays in the group's bytes, where it is
// found again when the picture is first drawn: a note of many pictures opens without decoding
// any of them.
struct RtfPicture {
    enum class Type : std::uint8_t { Unknown, Png, Jpeg, Dib, Bitmap, Wmf, Emf, MacPict, Os2Metafile };

    Type type = Type::Unknown;
    int width = 0;   // \picw, \pich: pixels of a bitmap, hundredths of a millimetre of a metafile
    int height = 0;
    int goalWidth = 0;  // \picwgoal, \pichgoal: twips
    int goalHeight = 0;
    int scaleX = 100;   // per cent
    int scaleY = 100;
    int bitsPerPixel = 1;  // of a device bitmap (\wbitmap)
    int planes = 1;
    int widthBytes = 0;
    // Where the data stands in the group: hex digits, or the payload of \bin.
    qsizetype dataBegin = 0;
    qsizetype dataEnd = 0;
    bool binary = false;

    bool operator==(const RtfPicture &) const = default;

    bool isBitmap() const;
    // The size the picture is shown at, in twips; empty when the group gives none.
    QSize shownTwips() const;
    // The picture's bytes, from the group they were read from.
    QByteArray data(QByteArrayView group) const;
};

// A \pict group of PNG bytes shown at the given size; the pixel size is the picture's own.
QByteArray rtfPngPictureGroup(QByteArrayView png, QSize pixels, QSize twips);
