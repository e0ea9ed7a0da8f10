// TICKS.EXE, a test helper: appends the BIOS's tick count, about 18.2 a
// second, to TICKS.TXT as eight hexadecimal digits and a line end, so that
// a test can time what ran between two of its lines inside the machine,
// without the emulator's own start-up.
#include "tests/dos_helpers/helper.h"

namespace {

// The BIOS data area's tick count, a double word.
constexpr std::uint16_t TICK_COUNT = 0x6C;

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  char line[] = "00000000\r\n";
  Hex(PeekWord(BIOS_DATA_SEGMENT, TICK_COUNT + 2), line);
  Hex(PeekWord(BIOS_DATA_SEGMENT, TICK_COUNT), line + 4);
  AppendToFile("TICKS.TXT", line, sizeof line - 1);
  Exit(0);
}
