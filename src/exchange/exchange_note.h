#pragma once

#include <QList>
#include <QString>
#include <functional>

// Something an export or import could not carry over as it was, said to the user at the end.
// The kind and its details are kept apart from any wording, so that the window says it in its
// own language; english() is the wording of pramo-cli.
struct ExchangeNote {
    enum class Kind {
        DataMissing,        // detail: the data file
        DataDamaged,        // detail: what the reader found
        DataUnreadable,     // detail: the data file; fileError: why
        PictureUnreadable,  // detail: the picture file or why
        CaptionChanged,     // detail: the caption as it was
        TableAsText,
        CodeBoxAsText,
        LinkAsText,         // detail: where the link led
        AnchorDropped,      // detail: the anchor's name
        FileDropped,        // detail: the embedded file's name
        FileSkipped,        // detail: the file left out
        TooDeep,            // the node was put at the deepest level the program opens
        DeepNodesDropped,   // detail: how many nodes lay below that level, left out with their subtrees
        NotUtf8,            // the text was read with U+FFFD in place of bytes that are not UTF-8
    };

    QString where; // the node's path of captions, "/" between them
    Kind kind = Kind::DataMissing;
    QString detail;
    int fileError = 0;

    // fileErrorWords: the file error's text in English, where there is one.
    QString english(const QString &fileErrorWords = {}) const;
};

using ExchangeNotes = QList<ExchangeNote>;

// Called as work goes on; false stops it.
using ExchangeProgress = std::function<bool(qint64 done, qint64 total)>;
