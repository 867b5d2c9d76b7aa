#pragma once

#include <fstream>
#include <string>

// The resident memory of this process in KiB, or -1 where /proc can't tell.
inline long rssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}
