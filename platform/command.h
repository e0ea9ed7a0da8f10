// Command interpreter.
#pragma once

#include <string_view>

// Runs the command line through the command interpreter and waits until it has
// ended; its output goes to the console, after what the console was given
// before once that has been flushed. A failure to start the interpreter, and a
// command line too long for it, go to PlatformFailed; the command's own result
// is not looked at.
void RunCommandLine(std::string_view commandLine);
