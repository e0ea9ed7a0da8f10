#include "print/forms.h"

#include "platform/console.h"

using std::literals::operator""sv;

namespace {

void WriteBlank() {
  ConsoleWrite(" "sv);
}

}  // namespace

// Out of line, as SettingsDigit is: each inlined copy costs TAVRIN.EXE more
// than the call.
[[gnu::noinline]] void WriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleEndLine();
}

void WriteLines(std::string_view lines) {
  const char* start = lines.begin();
  for (const char* at = start; at != lines.end(); ++at) {
    if (*at != '\n') continue;
    WriteLine({start, at});
    start = at + 1;
  }
  if (start != lines.end()) Write({start, lines.end()});
}

void Write(std::string_view text) {
  ConsoleWrite(text);
}

void WriteNumber(std::int32_t number) {
  // A negative number's minus sign takes the sign position.
  if (number >= 0) WriteBlank();
  Write(NumberText(number));
  WriteBlank();
}

void NextZone() {
  int column = ConsoleColumn();
  while ((column - 1) % ZONE_WIDTH != 0) {
    WriteBlank();
    ++column;
  }
}

void EndLine() {
  ConsoleEndLine();
}

void Indent(int column) {
  for (int at = ConsoleColumn(); at < column; ++at) WriteBlank();
}

NumberTextResult NumberText(std::int32_t number) {
  // Unsigned, so that the most negative number has an absolute value too.
  const std::uint32_t magnitude = number < 0 ? 0u - static_cast<std::uint32_t>(number) : number;
  NumberTextResult result;
  result.length = 0;
  if (number < 0) result.characters[result.length++] = '-';
  std::uint32_t unit = 1;  // of the leading digit
  while (magnitude / unit >= 10) unit *= 10;
  for (; unit != 0; unit /= 10) {
    result.characters[result.length++] = static_cast<char>('0' + magnitude / unit % 10);
  }
  return result;
}

bool DecideColourEnabled() {
  return !DisplayIsMonochrome();
}

void SetColour(bool colourEnabled, int foreground) {
  if (colourEnabled) ConsoleSetForeground(foreground);
}

void SetColour(bool colourEnabled, int foreground, int background) {
  if (colourEnabled) ConsoleSetColours(foreground, background);
}
