// The command tail as the dispatch compares it.
#pragma once

#include <string_view>

// DOS separates the words of a command line with a blank or a TAB.
bool IsBlank(char c);
// The tail without the blanks that separate it from the program name, or that
// a redirection leaves behind.
std::string_view TrimBlanks(std::string_view text);
