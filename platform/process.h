// Process start data and program end.
#pragma once

#include <string_view>

// The text after the program name on the command line, as the platform gives it.
// Fails only when there is no memory to hold it.
std::string_view CommandTail();
// The full path of the running program; fails only where the platform cannot tell it.
std::string_view ProgramPath();
// The character that separates the parts of a path.
char PathSeparator();
// Ends the process with the given exit status.
[[noreturn]] void EndProgram(int status);
