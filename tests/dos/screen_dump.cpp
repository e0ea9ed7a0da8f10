// SCREEN.EXE, a test helper: copies the text screen, characters and
// attributes, to SCREEN.BIN so that a test can read back what was shown.
// SCREEN.BIN: the column count, the row count, then two bytes a cell.
#include <cstdint>

#include "platform/dos/bios.h"
#include "tests/dos/dos_call.h"

namespace {

constexpr std::uint16_t COLOUR_TEXT_SEGMENT = 0xB800;
constexpr std::uint16_t MONOCHROME_TEXT_SEGMENT = 0xB000;
constexpr std::uint8_t MONOCHROME_MODE = 7;

char screen[2 + 132 * 60 * 2];

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  Registers mode{};
  mode.ax = 0x0F00;
  CallVideoBios(&mode);
  const std::uint16_t columns = mode.ax >> 8;
  const std::uint16_t rows = PeekByte(BIOS_DATA_SEGMENT, 0x84) + 1;
  const std::uint16_t pageStart = PeekWord(BIOS_DATA_SEGMENT, 0x4E);
  const std::uint16_t segment =
      (mode.ax & 0xFF) == MONOCHROME_MODE ? MONOCHROME_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT;
  std::uint16_t size = 2;
  screen[0] = static_cast<char>(columns);
  screen[1] = static_cast<char>(rows);
  for (std::uint16_t at = 0; at < columns * rows * 2 && size < sizeof screen; ++at) {
    screen[size++] = static_cast<char>(PeekByte(segment, pageStart + at));
  }

  Registers create{};
  create.ax = 0x3C00;
  create.dx = Offset("SCREEN.BIN");
  CallDos(&create);
  Call(0x4000, create.ax, size, Offset(screen));
  Call(0x3E00, create.ax, 0, 0);
  Call(0x4C00, 0, 0, 0);
  for (;;) {
  }
}
