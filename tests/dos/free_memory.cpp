// FREEMEM.EXE, a benchmark helper that stands in for CHKDSK: it appends the
// largest block of conventional memory DOS can still give, in bytes, as a
// line to C:\FREE.TXT.
#include <cstdint>

#include "platform/dos/bios.h"
#include "tests/dos/dos_call.h"

namespace {}  // namespace

extern "C" [[noreturn]] void DosMain() {
  // Asking for all of memory fails and tells how much there is.
  std::uint32_t bytes = static_cast<std::uint32_t>(Call(0x4800, 0xFFFF, 0, 0).bx) * 16;
  char line[12];
  int length = 0;
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + bytes % 10);
    bytes /= 10;
  } while (bytes != 0);
  while (count > 0) line[length++] = digits[--count];
  line[length++] = '\r';
  line[length++] = '\n';

  const char* name = "C:\\FREE.TXT";
  Registers file = Call(0x3D01, 0, 0, Offset(name));
  if (file.flags & CARRY_FLAG) file = Call(0x3C00, 0, 0, Offset(name));
  Call(0x4202, file.ax, 0, 0);
  Call(0x4000, file.ax, static_cast<std::uint16_t>(length), Offset(line));
  Call(0x3E00, file.ax, 0, 0);
  Call(0x4C00, 0, 0, 0);
  for (;;) {
  }
}
