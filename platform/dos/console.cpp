#include "platform/console.h"

#include "platform/dos/dos_call.h"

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

// The CRT port's low byte tells the monochrome adapter's from the others'.
bool DisplayIsMonochrome() {
  return PeekByte(BIOS_DATA_SEGMENT, BIOS_CRT_PORT) == (BIOS_MONOCHROME_CRT_PORT & 0xFF);
}

void ConsoleSetForeground(int foreground) {
  console_set_colour(static_cast<std::uint8_t>(foreground), KEEP_BACKGROUND);
}

void ConsoleSetColours(int foreground, int background) {
  console_set_colour(static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background));
}
