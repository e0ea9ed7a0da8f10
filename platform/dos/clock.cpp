/*
 * Waits by polling the BIOS tick count, idling between readings until enough ticks have passed.
 */
#include "platform/clock.h"

#include "platform/dos/dos_call.h"
#include "platform/dos/ticks.h"

void WaitElapsed(std::uint32_t milliseconds) {
  const std::uint16_t ticks = TicksToWait(milliseconds);
  const std::uint32_t start = clock_ticks();
  while (ElapsedTicks(start, clock_ticks()) < ticks) clock_idle();
}
