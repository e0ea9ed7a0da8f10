// Clock. Cannot fail, and writes nothing.
#pragma once

#include <cstdint>

// Returns once at least that many milliseconds of elapsed time have passed since
// the call; a change of date or of the wall clock neither shortens nor lengthens it.
void WaitElapsed(std::uint32_t milliseconds);
