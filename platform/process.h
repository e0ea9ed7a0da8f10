// Process start data and program end.
#pragma once

#include <string_view>

// The text after the program name on the command line, as the platform gives it.
// Fails only when there is no memory to hold it.
std::string_view CommandTail();
// The full path of the running program; fails where the platform cannot tell it.
std::string_view ProgramPath();
// The character that separates the parts of a path.
char PathSeparator();
// Ends the process at once with the given exit status. What the console holds
// back is not written: flush it first. Files left open are closed, and what
// that meets is not reported.
[[noreturn]] void EndProgram(int status);
