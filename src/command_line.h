// What the program's command line asks before any window opens. mixpaint
// takes no files and no options but --help and --version; anything else is
// named on standard error and otherwise ignored.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

// The exit status when the command line asks to stop at once (--help,
// --version, answered on `out`); nullopt when the program starts, after a
// line on `err` naming what it ignores.
std::optional<int> AnswerCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err);
