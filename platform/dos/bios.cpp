/*
 * A set carry flag sends DOS's AX to PlatformFailed; CallDos checks nothing.
 */
#include "platform/dos/bios.h"

#include "platform/failure.h"

void Dos(Registers& registers) {
  CallDos(&registers);
  if (registers.flags & CARRY_FLAG) PlatformFailed(registers.ax);
}
