// The BIOS tick count, as the exit pause reads it.
#pragma once

#include <cstdint>

// The BIOS clock ticks 1193182 / 65536 times a second, about 18.2; at
// midnight a real BIOS sets the count back to 0 from this value, while
// DOSBox lets it run on past it.
inline constexpr std::uint32_t TICKS_PER_DAY = 0x1800B0;

// The ticks that have passed from start to now, across midnight too.
constexpr std::uint32_t ElapsedTicks(std::uint32_t start, std::uint32_t now) {
  return now >= start ? now - start : now + TICKS_PER_DAY - start;
}

// The ticks a wait of that many milliseconds must see pass: rounded up, plus
// one for the part of a tick that had already passed when the wait began.
constexpr std::uint32_t TicksToWait(std::uint32_t milliseconds) {
  constexpr std::uint32_t TICKS_PER_5_SECONDS = 91;
  constexpr std::uint32_t MILLISECONDS_PER_5_SECONDS = 5000;
  return (milliseconds * TICKS_PER_5_SECONDS + MILLISECONDS_PER_5_SECONDS - 1) /
             MILLISECONDS_PER_5_SECONDS +
         1;
}
