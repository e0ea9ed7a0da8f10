#include "platform/console.h"

#include "platform/dos86/dos_call.h"

namespace {

// The low byte of the display adapter's CRT port, in the BIOS data area.
constexpr std::uint16_t CRT_PORT_OFFSET = 0x63;
constexpr std::uint8_t MONOCHROME_CRT_PORT_LOW = 0xB4;

}  // namespace

void ConsoleWrite(std::string_view text) {
  console_write(text.data(), static_cast<std::uint16_t>(text.size()));
}

void ConsoleEndLine() {
  console_end_line();
}

// Nothing is held back: every write goes out at once.
void ConsoleFlush() {}

int ConsoleColumn() {
  return console_column();
}

bool DisplayIsMonochrome() {
  return PeekByte(BIOS_DATA_SEGMENT, CRT_PORT_OFFSET) == MONOCHROME_CRT_PORT_LOW;
}

void ConsoleSetForeground(int foreground) {
  console_set_colour(static_cast<std::uint8_t>(foreground), KEEP_BACKGROUND);
}

void ConsoleSetColours(int foreground, int background) {
  console_set_colour(static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background));
}
