// SCREEN.EXE, a test helper: copies the text screen, characters and
// attributes, to SCREEN.BIN so that a test can read back what was shown.
// SCREEN.BIN: the column count, the row count, then two bytes a cell.
#include "tests/dos_helpers/helper.h"

namespace {

constexpr std::uint16_t COLOUR_TEXT_SEGMENT = 0xB800;
constexpr std::uint16_t MONOCHROME_TEXT_SEGMENT = 0xB000;
constexpr std::uint8_t MONOCHROME_MODE = 7;

char cells[132 * 60 * 2];

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  // The BIOS data area: the mode, the columns, the last row and the page's start.
  const std::uint8_t mode = PeekByte(BIOS_DATA_SEGMENT, 0x49);
  const std::uint16_t columns = PeekWord(BIOS_DATA_SEGMENT, 0x4A);
  // A BIOS before the EGA's keeps no last row there (0): its text modes
  // have 25 rows.
  const std::uint8_t lastRow = PeekByte(BIOS_DATA_SEGMENT, 0x84);
  const std::uint16_t rows = lastRow == 0 ? 25 : lastRow + 1;
  const std::uint16_t pageStart = PeekWord(BIOS_DATA_SEGMENT, 0x4E);
  const std::uint16_t segment =
      mode == MONOCHROME_MODE ? MONOCHROME_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT;
  // The two counts, low byte first: the columns, then the rows.
  const std::uint16_t counts = static_cast<std::uint16_t>((columns & 0xFF) | rows << 8);
  std::uint16_t size = 0;
  for (std::uint16_t at = 0; at < columns * rows * 2 && size < sizeof cells; ++at) {
    cells[size++] =
        static_cast<char>(PeekByte(segment, static_cast<std::uint16_t>(pageStart + at)));
  }
  const char* name = "SCREEN.BIN";
  const Registers file =
      Call(0x3C00, 0, 0, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)));
  Call(0x4000, file.ax, sizeof counts,
       static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(&counts)));
  Call(0x4000, file.ax, size, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(cells)));
  Call(0x3E00, file.ax);
  Exit(0);
}
