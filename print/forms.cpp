#include "print/forms.h"

#include "platform/console.h"

void WriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleEndLine();
}

void WriteLines(std::string_view lines) {
  std::size_t start = 0;
  for (std::size_t end = 0; end < lines.size(); ++end) {
    if (lines[end] != '\n') continue;
    WriteLine(std::string_view(lines.data() + start, end - start));
    start = end + 1;
  }
  if (start < lines.size()) Write(std::string_view(lines.data() + start, lines.size() - start));
}

void Write(std::string_view text) {
  ConsoleWrite(text);
}

void WriteNumber(std::int32_t number) {
  // A negative number's minus sign takes the sign position.
  if (number >= 0) Write(" ");
  Write(NumberText(number));
  Write(" ");
}

void NextZone() {
  int column = ConsoleColumn();
  while ((column - 1) % ZONE_WIDTH != 0) {
    Write(" ");
    ++column;
  }
}

void EndLine() {
  ConsoleEndLine();
}

void Indent(int column) {
  for (int at = ConsoleColumn(); at < column; ++at) Write(" ");
}

NumberTextResult NumberText(std::int32_t number) {
  // Unsigned, so that the most negative number has an absolute value too.
  std::uint32_t magnitude = number < 0 ? 0u - static_cast<std::uint32_t>(number) : number;
  std::array<char, 10> reversed{};
  std::size_t digits = 0;
  do {
    reversed[digits++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  NumberTextResult result{};
  if (number < 0) result.characters[result.length++] = '-';
  while (digits > 0) result.characters[result.length++] = reversed[--digits];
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
