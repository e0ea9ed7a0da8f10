// The console's output buffer, shared by the POSIX operations that must empty
// it first: running another program, waiting, and ending.
#pragma once

// Writes out what the console holds; a failure goes to PlatformFailed.
void FlushConsole();
