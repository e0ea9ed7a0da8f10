// Memory for the settings file's contents. A shortage goes to PlatformFailed.
#pragma once

#include <cstddef>
#include <cstdint>

// Names a buffer that may lie outside the program's own data (on DOS it is a
// memory block of its own), so that its bytes are read through ContentsByte.
using BufferHandle = std::uintptr_t;

// A buffer of size bytes; asked for once.
BufferHandle ReserveContentsBuffer(std::size_t size);
// The byte at index, below the size asked for. Cannot fail.
char ContentsByte(BufferHandle buffer, std::size_t index);
// The run reads nothing of the buffer from now on: its memory goes back to
// the system, for the programs the run starts.
void ReleaseContentsBuffer(BufferHandle buffer);
