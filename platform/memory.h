// Memory for the run. A shortage goes to PlatformFailed.
#pragma once

#include <cstddef>

// A buffer of size bytes; asked for once.
char* ReserveContentsBuffer(std::size_t size);
// The run reads nothing of the buffer from now on: its memory may go back to
// the system, for the programs the run starts.
void ReleaseContentsBuffer();
