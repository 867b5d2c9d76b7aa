#pragma once

#include "formats/read_problem.h"

// What a reader says about its input: whether it was damaged and, if so, the first problem seen.
// A damaged input still yields everything that could be read.
struct RtfReadStatus {
    bool damaged = false;
    ReadProblem problem;

    void report(ReadReason why)
    {
        if (!damaged)
            problem.reason = why;
        damaged = true;
    }
};
