// Console and display. Writes that fail, flushing included, go to PlatformFailed.
#pragma once

#include <string_view>

// Writes the bytes of text at the console's position; the line stays open.
// A line end inside the text puts the position back to column 1.
void ConsoleWrite(std::string_view text);
// Ends the line: the next character goes to column 1 of a new line.
void ConsoleEndLine();
// Writes out whatever the console has held back so far.
void ConsoleFlush();
// The column, counted from 1, at which the next character will appear.
int ConsoleColumn();
// True when the display cannot show colour; no colour is set then.
bool DisplayIsMonochrome();
// Sets the colours, PC text palette numbers 0 to 15, for all later text.
void ConsoleSetForeground(int foreground);
void ConsoleSetColours(int foreground, int background);
