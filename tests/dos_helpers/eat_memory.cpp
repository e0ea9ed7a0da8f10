// EATMEM.EXE, a test helper: stays resident holding all conventional memory
// but the number of KiB given on its command line, so that the next program
// finds that little memory free.
#include "tests/dos_helpers/helper.h"

extern "C" [[noreturn]] void DosMain() {
  const std::uint16_t leave = static_cast<std::uint16_t>(TailNumber() * 64);
  // Our block is the PSP and the image; what follows it is free.
  const std::uint16_t freeParagraphs = Call(0x4800, 0xFFFF).bx;
  StayResident(static_cast<std::uint16_t>(OwnParagraphs() +
                                          (freeParagraphs > leave ? freeParagraphs - leave : 0)));
}
