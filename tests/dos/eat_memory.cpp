// EATMEM.EXE, a test helper: stays resident holding all conventional memory
// but the number of KiB given on its command line, so that the next program
// finds that little memory free.
#include <cstdint>

#include "platform/dos/bios.h"
#include "tests/dos/dos_call.h"

extern "C" [[noreturn]] void DosMain() {
  const std::uint16_t psp = Call(0x6200, 0, 0, 0).bx;
  std::uint16_t leaveKib = 0;
  const std::uint8_t length = PeekByte(psp, 0x80);
  for (std::uint16_t at = 0x81; at < 0x81 + length; ++at) {
    std::uint8_t c = PeekByte(psp, at);
    if (c >= '0' && c <= '9') leaveKib = static_cast<std::uint16_t>(leaveKib * 10 + (c - '0'));
  }
  // Our block is the PSP and the image; what follows it is free.
  const std::uint16_t ownParagraphs =
      static_cast<std::uint16_t>(16 + (reinterpret_cast<std::uintptr_t>(stack_top) + 15) / 16);
  const std::uint16_t freeParagraphs = Call(0x4800, 0xFFFF, 0, 0).bx;
  const std::uint16_t leave = static_cast<std::uint16_t>(leaveKib * 64);
  const std::uint16_t keep = static_cast<std::uint16_t>(
      ownParagraphs + (freeParagraphs > leave ? freeParagraphs - leave : 0));
  Call(0x3100, 0, 0, keep);  // DX: the paragraphs to keep
  for (;;) {
  }
}
