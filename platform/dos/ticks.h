// The BIOS tick count, as the exit pause reads it.
#pragma once

#include <cstdint>

// The BIOS clock ticks 1193182 / 65536 times a second, about 18.2; at
// midnight a real BIOS sets the count back to 0 from this value, while
// DOSBox lets it run on past it.
inline constexpr std::uint32_t TICKS_PER_DAY = 0x1800B0;

// The ticks that have passed from start to now, across midnight too. A
// pause counts far fewer than 65536 of them, so they are counted in a word,
// which the 8086 compares in one step. The count goes back only at
// midnight, when its high word falls from 18h to 0; in a word, the day's
// ticks then make up for it.
constexpr std::uint16_t ElapsedTicks(std::uint32_t start, std::uint32_t now) {
  const auto elapsed = static_cast<std::uint16_t>(now - start);
  const bool setBack = (now >> 16) < (start >> 16);
  return setBack ? static_cast<std::uint16_t>(elapsed + TICKS_PER_DAY) : elapsed;
}

// The ticks a wait of that many milliseconds must see pass: rounded up, plus
// one for the part of a tick that had already passed when the wait began.
constexpr std::uint16_t TicksToWait(std::uint32_t milliseconds) {
  constexpr std::uint32_t TICKS_PER_5_SECONDS = 91;
  constexpr std::uint32_t MILLISECONDS_PER_5_SECONDS = 5000;
  return static_cast<std::uint16_t>(
      (milliseconds * TICKS_PER_5_SECONDS + MILLISECONDS_PER_5_SECONDS - 1) /
          MILLISECONDS_PER_5_SECONDS +
      1);
}
