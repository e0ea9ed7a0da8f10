// The print forms every message of the program goes through, and its colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// PC text palette numbers.
inline constexpr int BLACK = 0;
inline constexpr int GREEN = 2;
inline constexpr int LIGHT_RED = 12;

// Print zones are 14 columns wide, as on the screens TAVRIN was made for.
inline constexpr int ZONE_WIDTH = 14;

// A number as text, short enough to live on the stack.
struct NumberTextResult {
  std::array<char, 11> characters;  // sign and the ten digits of a 32-bit number
  std::size_t length;
  constexpr operator std::string_view() const { return {characters.data(), length}; }
};

void WriteLine(std::string_view text);
// Each line of a block of text, ended by '\n', in turn with WriteLine; a last
// line without '\n' is written with Write and stays open.
void WriteLines(std::string_view lines);
void Write(std::string_view text);
// Print-number form: a sign position (blank or minus), the digits, one blank.
void WriteNumber(std::int32_t number);
// Blanks up to the first column of the next print zone; none when already at one.
void NextZone();
void EndLine();
// Blanks so that the next item of the line begins at the given column.
void Indent(int column);
// The decimal text of a number, a minus sign first when negative, no blank.
NumberTextResult NumberText(std::int32_t number);

// The colour decision: colour is used unless the display is monochrome.
bool DecideColourEnabled();
// Set the colours for all later text; nothing happens while colour is off.
void SetColour(bool colourEnabled, int foreground);
void SetColour(bool colourEnabled, int foreground, int background);
