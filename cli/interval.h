// Setting the interval from the command line, and refusing other parameters.
#pragma once

#include <string_view>

#include "platform/files.h"

// True when the number the tail begins with is greater than 0 and less than 8.
bool IntervalTest(std::string_view tail);
// Stores the tail as the interval, records today and reports the new interval.
void IntervalCommand(FileHandle settingsFile, std::string_view tail);
// Says why the tail is refused; writes nothing to the settings file.
void ParameterCheck(std::string_view tail);
// The line that ends both: the interval report and the refusal.
void WriteSignOffLine();
