#pragma once

#include <QSize>
#include <QString>

// What a reader found wrong with its input. The reason and the place are kept apart from any
// wording, so that the program can say it in the user's language; english() is the wording of
// pramo-cli and of the test output.
enum class ReadReason {
    None,
    // A line is not valid UTF-8; its bad bytes were read as U+FFFD.
    NotUtf8,
    // Tree file lines. field: the depth or icon index; number: the depth the parent would have.
    TreeDepthNotNumber,
    TreeNoParent,
    TreeIconNotNumber,
    // number: the deepest level a reader takes.
    TreeTooDeep,
    // RTF
    RtfNoHeader,
    RtfTextBeforeHeader,
    RtfOpenGroupAtEnd,
    RtfBinaryPastEnd,
    RtfFontTableOpen,
    RtfFontOutsideTable,
    // Picture records. number: the descriptor length.
    DescriptorLengthTruncated,
    DescriptorLengthTooLong,
    // BMP pictures
    BmpHeaderTruncated,
    NotBmp,
    BmpHeaderUnsupported,
    BmpBadSize,
    BmpBitCountUnsupported,
    BmpCompressionUnsupported,
    BmpPixelsTruncated,
    BmpNoMemory,
    // size: the picture's; number: the limit in pixels, per picture or for the whole file.
    PictureTooLarge,
    PicturesTooLarge,
};

struct ReadProblem {
    ReadReason reason = ReadReason::None;
    int line = 0;       // 1-based line of a text file; 0 when the problem is not about a line
    int picture = 0;    // 1-based picture of a picture file; 0 when it is not about a picture
    qint64 byte = 0;    // where that picture starts in the file
    qint64 number = 0;  // the number the reason names
    QSize size;         // the picture's size, for the size limits
    QString field;      // the text of a field that did not convert, cut short

    bool isSet() const { return reason != ReadReason::None; }
    // "line N: ..." or "picture N at byte B: ..." and the reason; empty when none is set.
    QString english() const;
};
