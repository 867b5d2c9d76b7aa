#pragma once

#include <QString>

// What a reader says about its input: whether it was damaged and, if so, the first problem seen.
// A damaged input still yields everything that could be read.
struct RtfReadStatus {
    bool damaged = false;
    QString problem;

    void report(const QString &what)
    {
        if (!damaged)
            problem = what;
        damaged = true;
    }
};
