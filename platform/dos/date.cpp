#include "platform/date.h"

#include "platform/dos/bios.h"

int SystemDayOfWeek() {
  Registers registers{};
  registers.ax = 0x2A00;  // Get Date: the day of the week in AL, 0 = Sunday
  CallDos(&registers);
  return registers.ax & 0xFF;
}
