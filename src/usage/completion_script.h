#pragma once

#include "usage/program_usage.h"

#include <string>

// Completion of a program with commands, for bash (with the bash-completion package's helpers)
// and for zsh (a #compdef function): the commands, their options, and folders or files where a
// command takes them.
std::string bashCompletion(const ProgramUsage &program);
std::string zshCompletion(const ProgramUsage &program);
