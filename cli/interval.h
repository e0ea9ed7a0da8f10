// Setting the interval from the command line, and refusing other parameters.
#pragma once

#include <string_view>

#include "platform/files.h"

// True when the number the tail begins with is greater than 0 and less than 8.
bool IntervalTest(std::string_view tail);
// Stores the tail as the interval, records today, reports. Returns to the driver.
void IntervalCommand(FileHandle settingsFile, std::string_view tail);
// Says why the tail is refused, closes the settings file and ends the program.
[[noreturn]] void ParameterCheck(FileHandle settingsFile, std::string_view tail);
