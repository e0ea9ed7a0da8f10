#include "platform/console.h"

#include "platform/dos/bios.h"
#include "platform/failure.h"

namespace {

constexpr std::uint16_t STANDARD_OUTPUT = 1;
constexpr std::uint16_t IS_DEVICE = 0x80;
constexpr std::uint16_t IS_CONSOLE_OUTPUT = 0x02;
constexpr std::uint16_t CRT_PORT_OFFSET = 0x63;
constexpr std::uint8_t MONOCHROME_CRT_PORT_LOW = 0xB4;

enum class Output { UNKNOWN, SCREEN, REDIRECTED };

struct ConsoleState {
  Output output;
  std::uint8_t page;
  bool attributeSet;  // false until the first colour change: the console's own colours
  std::uint8_t attribute;
  int column;  // counted for redirected output only
};
ConsoleState console;

// The screen when standard output is the console itself; anything else gets plain bytes.
Output CurrentOutput() {
  if (console.output != Output::UNKNOWN) return console.output;
  Registers registers{};
  registers.ax = 0x4400;
  registers.bx = STANDARD_OUTPUT;
  CallDos(&registers);
  bool screen = !(registers.flags & CARRY_FLAG) && (registers.dx & IS_DEVICE) &&
                (registers.dx & IS_CONSOLE_OUTPUT);
  console.output = screen ? Output::SCREEN : Output::REDIRECTED;
  if (screen) {
    Registers mode{};
    mode.ax = 0x0F00;
    CallVideoBios(&mode);
    console.page = static_cast<std::uint8_t>(mode.bx >> 8);
  }
  return console.output;
}

void Teletype(char c) {
  Registers registers{};
  registers.ax = static_cast<std::uint16_t>(0x0E00 | static_cast<std::uint8_t>(c));
  registers.bx = static_cast<std::uint16_t>(console.page << 8);
  CallVideoBios(&registers);
}

void ScreenWrite(char c) {
  bool control = c == '\r' || c == '\n' || c == '\b' || c == '\a';
  if (console.attributeSet && !control) {
    // Teletype output keeps a cell's attribute: set it first, then let teletype move on.
    Registers registers{};
    registers.ax = static_cast<std::uint16_t>(0x0900 | static_cast<std::uint8_t>(c));
    registers.bx = static_cast<std::uint16_t>((console.page << 8) | console.attribute);
    registers.cx = 1;
    CallVideoBios(&registers);
  }
  Teletype(c);
}

void RedirectedWrite(const char* bytes, std::uint16_t count) {
  if (count == 0) return;  // a write of no bytes would cut a file short
  Registers registers{};
  registers.ax = 0x4000;
  registers.bx = STANDARD_OUTPUT;
  registers.cx = count;
  registers.dx = Offset(bytes);
  CallDos(&registers);
  if (registers.flags & CARRY_FLAG) {
    PlatformFailed(registers.ax);
  } else if (registers.ax != count) {
    PlatformFailed(DISK_FULL);
  }
}

// The attribute in force before the first change: the one under the cursor.
std::uint8_t CurrentAttribute() {
  if (console.attributeSet) return console.attribute;
  if (CurrentOutput() != Output::SCREEN) return 0x07;
  Registers registers{};
  registers.ax = 0x0800;
  registers.bx = static_cast<std::uint16_t>(console.page << 8);
  CallVideoBios(&registers);
  return static_cast<std::uint8_t>(registers.ax >> 8);
}

void SetAttribute(std::uint8_t attribute) {
  console.attribute = attribute;
  console.attributeSet = true;
}

}  // namespace

void ConsoleWrite(std::string_view text) {
  if (CurrentOutput() == Output::SCREEN) {
    for (char c : text) ScreenWrite(c);
    return;
  }
  RedirectedWrite(text.data(), static_cast<std::uint16_t>(text.size()));
  for (char c : text) console.column = (c == '\r' || c == '\n') ? 0 : console.column + 1;
}

// Nothing is held back: every write goes out at once.
void ConsoleFlush() {}

void ConsoleEndLine() {
  if (CurrentOutput() == Output::SCREEN) {
    Teletype('\r');
    Teletype('\n');
    return;
  }
  RedirectedWrite("\r\n", 2);
  console.column = 0;
}

int ConsoleColumn() {
  if (CurrentOutput() == Output::REDIRECTED) return console.column + 1;
  Registers registers{};
  registers.ax = 0x0300;
  registers.bx = static_cast<std::uint16_t>(console.page << 8);
  CallVideoBios(&registers);
  return (registers.dx & 0xFF) + 1;
}

bool DisplayIsMonochrome() {
  return PeekByte(BIOS_DATA_SEGMENT, CRT_PORT_OFFSET) == MONOCHROME_CRT_PORT_LOW;
}

void ConsoleSetForeground(int foreground) {
  SetAttribute(static_cast<std::uint8_t>((CurrentAttribute() & 0xF0) | (foreground & 0x0F)));
}

void ConsoleSetColours(int foreground, int background) {
  SetAttribute(static_cast<std::uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F)));
}
