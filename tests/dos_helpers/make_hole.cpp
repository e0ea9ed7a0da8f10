// HOLE.EXE, a test helper: leaves a free hole of the number of KiB given on
// its command line below a small resident block, and stays resident itself,
// as a driver or resident program loaded in between would. DOS loads the
// next program into the hole when it fits there.
#include "tests/dos_helpers/helper.h"

extern "C" [[noreturn]] void DosMain() {
  const Registers hole = Call(0x4800, static_cast<std::uint16_t>(TailNumber() * 64));
  Call(0x4800, 1);  // the block above the hole, ours, kept when we stay resident
  std::uint16_t segment = hole.ax;
  CallWithEs(0x4900, 0, segment);
  StayResident(OwnParagraphs());
}
