#pragma once

#include "formats/plain_text_file.h"

#include <QByteArray>
#include <QString>

// A plain-text node's data file read a piece at a time, for a viewer that fills as it reads. The
// format line and the file's problem are read at once; the pieces, one after another, are the
// text lines of readPlainTextFile joined by LF.
class PlainTextPieces {
public:
    explicit PlainTextPieces(QByteArray bytes);

    // The font and the problem, without lines.
    const PlainTextFile &head() const { return m_head; }
    bool atEnd() const { return m_pos == m_bytes.size() && m_started; }
    // The next piece: at most maxLines lines, and no more than maxBytes of the file unless one
    // line is longer. It starts with the LF that ends the previous piece's last line.
    QString next(qsizetype maxBytes, int maxLines);
    // All that is left.
    QString rest();

private:
    QByteArray m_bytes;
    PlainTextFile m_head;
    qsizetype m_pos = 0;
    bool m_started = false;
};
