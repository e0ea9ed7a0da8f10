// The frame of every run: start-up, dispatch, common exit and error trap.
#pragma once

#include <string_view>

// Exit statuses, for batch files and scripts.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_REFUSED = 1;
inline constexpr int EXIT_AFTER_ERROR = 2;

// The length of the exit pause, which lets the user read what was printed.
inline constexpr double PAUSE_SECONDS = 1.5;

// The program's entry, called by the platform's start-up code.
[[noreturn]] void RunTavrin();
// The location number the error trap reports for failures from now on.
void SetErrorLocation(int location);
// The tail without the blanks that separate it from the program name, or that
// a redirection leaves behind.
std::string_view TrimBlanks(std::string_view text);
