#include "platform/clock.h"

#include "platform/dos/bios.h"

namespace {

constexpr std::uint16_t TICK_COUNT_OFFSET = 0x6C;
// The BIOS clock ticks 1193182 / 65536 times a second, about 18.2; at
// midnight a real BIOS sets the count back to 0 from this value.
constexpr std::uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr std::uint32_t MILLISECONDS_PER_5_SECONDS = 5000;
constexpr std::uint32_t TICKS_PER_5_SECONDS = 91;

// Read from the BIOS data area rather than through INT 1Ah, which would clear
// the midnight flag DOS needs to move the date on.
std::uint32_t ReadTickCount() {
  return PeekWord(BIOS_DATA_SEGMENT, TICK_COUNT_OFFSET) |
         (static_cast<std::uint32_t>(PeekWord(BIOS_DATA_SEGMENT, TICK_COUNT_OFFSET + 2)) << 16);
}

// The timer may tick between the two halves: read until two readings agree.
std::uint32_t Ticks() {
  std::uint32_t ticks = ReadTickCount();
  for (std::uint32_t again; (again = ReadTickCount()) != ticks;) ticks = again;
  return ticks;
}

}  // namespace

void WaitElapsed(std::uint32_t milliseconds) {
  // Rounded up, plus one for the part of a tick that had passed at the start.
  const std::uint32_t ticks =
      (milliseconds * TICKS_PER_5_SECONDS + MILLISECONDS_PER_5_SECONDS - 1) /
          MILLISECONDS_PER_5_SECONDS +
      1;
  const std::uint32_t start = Ticks();
  for (;;) {
    std::uint32_t now = Ticks();
    std::uint32_t elapsed = now >= start ? now - start : now + TICKS_PER_DAY - start;
    if (elapsed >= ticks) return;
    IdleUntilInterrupt();
  }
}
