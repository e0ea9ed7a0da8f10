#include "platform/memory.h"

#include "platform/dos/bios.h"
#include "platform/dos/psp.h"

namespace {

constexpr std::uint32_t PSP_PARAGRAPHS = 16;

// The program's block: the PSP, then the image, the stack and what follows it.
void ResizeProgramBlock(std::size_t bytesAfterStack) {
  Registers resize{};
  resize.ax = 0x4A00;
  resize.es = PspSegment();
  resize.bx = static_cast<std::uint16_t>(
      PSP_PARAGRAPHS + (reinterpret_cast<std::uintptr_t>(stack_top) + bytesAfterStack + 15) / 16);
  Dos(resize);
}

}  // namespace

BufferHandle ReserveContentsBuffer(std::size_t size) {
  // The buffer follows the stack at the end of the program's block, which
  // grows to hold it and no more.
  ResizeProgramBlock(size);
  return reinterpret_cast<BufferHandle>(stack_top);
}

char ContentsByte(BufferHandle buffer, std::size_t index) {
  return reinterpret_cast<const char*>(buffer)[index];
}

// Shrunk back to the image and the stack: CHKDSK gets the rest of memory.
void ReleaseContentsBuffer(BufferHandle) {
  ResizeProgramBlock(0);
}
