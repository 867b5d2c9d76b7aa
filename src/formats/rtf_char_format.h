#pragma once

#include <QColor>
#include <QString>

// The character formatting a run of formatted text carries.
struct RtfCharFormat {
    QString face;           // empty: the reader's default face (the file named none)
    double pointSize = 12;  // files store half points, so halves are exact
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color;           // invalid: the automatic colour (the viewer's text colour)

    bool operator==(const RtfCharFormat &) const = default;

    // A face as a font table can hold it: no ';' (it ends the entry), no line or control
    // characters, no blanks around it.
    static QString cleanFace(const QString &face);
};
