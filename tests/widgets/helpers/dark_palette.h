#pragma once

#include <QPalette>

// A dark desktop palette, as a dark theme hands it to the program, set for the whole application
// while this lives.
class DarkPalette {
public:
    DarkPalette();
    ~DarkPalette();
    DarkPalette(const DarkPalette &) = delete;
    DarkPalette &operator=(const DarkPalette &) = delete;

    static QPalette palette();

private:
    QPalette m_before;
};
