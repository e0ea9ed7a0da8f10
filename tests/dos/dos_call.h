// A DOS service call for the test helpers, which need no error trap.
#pragma once

#include <cstdint>

#include "platform/dos/bios.h"

inline Registers Call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  Registers registers{};
  registers.ax = ax;
  registers.bx = bx;
  registers.cx = cx;
  registers.dx = dx;
  CallDos(&registers);
  return registers;
}
