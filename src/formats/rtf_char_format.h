#pragma once

#include <QString>
#include <QtGlobal>

// A colour of the colour table, red, green and blue from 0 to 255; the default one is the
// automatic colour (the viewer's text colour). It stays free of Qt Gui so that pramo-cli reads
// formatted text with Qt Core alone; the widgets make a QColor of it.
class RtfColor {
public:
    constexpr RtfColor() = default;
    constexpr RtfColor(int red, int green, int blue)
        : m_valid(true), m_red(quint8(red)), m_green(quint8(green)), m_blue(quint8(blue))
    {
    }

    constexpr bool isValid() const { return m_valid; }
    constexpr int red() const { return m_red; }
    constexpr int green() const { return m_green; }
    constexpr int blue() const { return m_blue; }
    // "#rrggbb"
    QString name() const;

    bool operator==(const RtfColor &) const = default;

private:
    bool m_valid = false;
    quint8 m_red = 0;
    quint8 m_green = 0;
    quint8 m_blue = 0;
};

// The character formatting a run of formatted text carries.
struct RtfCharFormat {
    QString face;           // empty: the reader's default face (the file named none)
    double pointSize = 12;  // files store half points, so halves are exact
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    RtfColor color;         // invalid: the automatic colour
    QString link;           // the target of the link the run stands in
    enum class Vertical : quint8 { Normal, Super, Sub };
    Vertical vertical = Vertical::Normal;
    RtfColor background;    // invalid: none (the highlight of the run)

    bool operator==(const RtfCharFormat &) const = default;

    // A face as a font table can hold it: no ';' (it ends the entry), no line or control
    // characters, no blanks around it.
    static QString cleanFace(const QString &face);
};
