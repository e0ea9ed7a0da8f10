// FREEMEM.EXE, a helper of the tests and the benchmarks that stands in for
// CHKDSK: it appends the largest block of conventional memory DOS can still
// give, in bytes, as a line to C:\FREE.TXT.
#include "tests/dos/helper.h"

extern "C" [[noreturn]] void DosMain() {
  // Asking for all of memory fails and tells how much there is.
  std::uint32_t bytes = static_cast<std::uint32_t>(Call(0x4800, 0xFFFF).bx) * 16;
  char line[12];
  char* at = line + sizeof line;
  *--at = '\n';
  *--at = '\r';
  do {
    *--at = static_cast<char>('0' + bytes % 10);
    bytes /= 10;
  } while (bytes != 0);
  AppendToFile("C:\\FREE.TXT", at, static_cast<std::uint16_t>(line + sizeof line - at));
  Exit(0);
}
