// A table's output on DOS, to compare with the host's: the translator's
// table and the differential test's programs. The test helpers' start-up
// calls DosMain.
#include <cstdint>

#include "tests/dos_helpers/helper.h"

extern "C" void TableMain();

extern "C" void TableWrite(const char* text, unsigned length) {
  constexpr std::uint16_t WRITE_TO_HANDLE = 0x4000;
  constexpr std::uint16_t STANDARD_OUTPUT = 1;
  Call(WRITE_TO_HANDLE, STANDARD_OUTPUT, static_cast<std::uint16_t>(length),
       static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(text)));
}

extern "C" [[noreturn]] void DosMain() {
  TableMain();
  Exit(0);
}
