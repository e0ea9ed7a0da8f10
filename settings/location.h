// Where the program's own file lies.
#pragma once

#include <string_view>

// The program path up to its last separator, the separator excluded. A path
// with no separator at all gives the empty directory, as one whose only
// separator is its first character does.
std::string_view ProgramDirectory(std::string_view programPath, char separator);
