// Command interpreter.
#pragma once

#include <string_view>

// Runs the command line through the command interpreter and waits until it has
// ended; its output goes to the console. Only a failure to start the
// interpreter goes to PlatformFailed; the command's own result is not looked at.
void RunCommandLine(std::string_view commandLine);
