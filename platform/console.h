// Console and display. Writes that fail go to PlatformFailed.
#pragma once

#include <string_view>

// Writes the bytes of text at the console's position; the line stays open.
void ConsoleWrite(std::string_view text);
// Ends the line: the next character goes to column 1 of a new line.
void ConsoleEndLine();
// The column, counted from 1, at which the next character will appear.
int ConsoleColumn();
// True when the display cannot show colour; no colour is set then.
bool DisplayIsMonochrome();
// Sets the colours, PC text palette numbers 0 to 15, for all later text.
void ConsoleSetForeground(int foreground);
void ConsoleSetColours(int foreground, int background);
