#include "platform/memory.h"

#include "platform/dos86/dos_call.h"

// The contents get a memory block of their own, wherever DOS has room for
// it: the program's own block holds its image and stack and no more, so
// that it loads wherever that fits. A handle is the block's segment; no
// block is asked for no bytes.
BufferHandle ReserveContentsBuffer(std::size_t size) {
  if (size == 0) return 0;
  return memory_allocate(static_cast<std::uint16_t>((size + 15) / 16));
}

char ContentsByte(BufferHandle buffer, std::size_t index) {
  return static_cast<char>(
      PeekByte(static_cast<std::uint16_t>(buffer), static_cast<std::uint16_t>(index)));
}

// CHKDSK gets the memory back.
void ReleaseContentsBuffer(BufferHandle buffer) {
  if (buffer != 0) memory_free(static_cast<std::uint16_t>(buffer));
}
