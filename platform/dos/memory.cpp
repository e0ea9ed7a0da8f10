#include "platform/memory.h"

#include "platform/dos/bios.h"

namespace {

constexpr std::uint32_t PSP_PARAGRAPHS = 16;

}  // namespace

char* ReserveContentsBuffer(std::size_t size) {
  // The buffer follows the stack at the end of the program's block, which
  // grows to hold it and no more: CHKDSK gets the rest of memory.
  Registers psp{};
  psp.ax = 0x6200;
  CallDos(&psp);
  Registers resize{};
  resize.ax = 0x4A00;
  resize.es = psp.bx;
  resize.bx = static_cast<std::uint16_t>(
      PSP_PARAGRAPHS + (reinterpret_cast<std::uintptr_t>(stack_top) + size + 15) / 16);
  Dos(resize);
  return stack_top;
}
