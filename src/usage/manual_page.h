#pragma once

#include "usage/program_usage.h"

#include <string>

// The program's manual page in man(7) markup, section 1, dated date ("2026-12-21").
std::string manualPage(const ProgramUsage &program, std::string_view date);
