// What the POSIX platform's files share: the command line as main made it
// of its arguments, kept for CommandTail, and the console's last word before
// the end.
#pragma once

void KeepArguments(int count, char** arguments);
// Sets the terminal's colours back, should the run have changed them; any
// failure is let go, since the program is ending.
void ConsoleRestoreColours();
