#include "platform/clock.h"

#include "platform/dos/dos_call.h"
#include "platform/dos/ticks.h"

namespace {

constexpr std::uint16_t TICK_COUNT_OFFSET = 0x6C;

// Read from the BIOS data area rather than through INT 1Ah, which would clear
// the midnight flag DOS needs to move the date on. One instruction reads both
// halves, so the timer cannot tick between them.
std::uint32_t Ticks() {
  std::uint32_t ticks;
  asm volatile("movw %w1, %%fs\n\tmovl %%fs:%c2, %0"
               : "=r"(ticks)
               : "r"(BIOS_DATA_SEGMENT), "i"(TICK_COUNT_OFFSET));
  return ticks;
}

// Under a memory manager's virtual 8086 mode HLT traps to the manager, which
// may not expect it; there the wait only polls.
bool MayHalt() {
  std::uint16_t machineStatus;
  asm("smsw %0" : "=r"(machineStatus));
  return !(machineStatus & 1);
}

}  // namespace

void WaitElapsed(std::uint32_t milliseconds) {
  const std::uint32_t ticks = TicksToWait(milliseconds);
  const std::uint32_t start = Ticks();
  const bool mayHalt = MayHalt();
  while (ElapsedTicks(start, Ticks()) < ticks) {
    if (mayHalt) asm volatile("sti\n\thlt");
  }
}
