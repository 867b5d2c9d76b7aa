/*
 * Swaps the application's palette for a fixed dark one on construction and puts the former one
 * back on destruction. Objects that overlap have to go in reverse order, or an older palette is
 * restored too early.
 */
#include "helpers/dark_palette.h"

#include <QApplication>

DarkPalette::DarkPalette() : m_before(QApplication::palette()) { QApplication::setPalette(palette()); }

DarkPalette::~DarkPalette() { QApplication::setPalette(m_before); }

QPalette DarkPalette::palette()
{
    QPalette p;
    const QColor window(53, 53, 53);
    const QColor base(42, 42, 42);
    const QColor text(240, 240, 240);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(127, 127, 127));
    // The calls above without a group set the colour for all groups, so the disabled colours have
    // to come after them or be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}
