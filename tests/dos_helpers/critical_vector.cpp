// VECTOR.EXE, a test helper: appends the critical-error handler that was in
// force when it started, INT 24h's vector as its PSP keeps it (SSSS:OOOO),
// as a line to C:\VECTOR.TXT.
#include "tests/dos_helpers/helper.h"

namespace {

constexpr std::uint16_t PSP_CRITICAL_ERROR_VECTOR = 0x12;

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  char line[] = "0000:0000\r\n";
  Hex(PeekWord(psp_segment, PSP_CRITICAL_ERROR_VECTOR + 2), line);
  Hex(PeekWord(psp_segment, PSP_CRITICAL_ERROR_VECTOR), line + 5);
  AppendToFile("C:\\VECTOR.TXT", line, sizeof line - 1);
  Exit(0);
}
