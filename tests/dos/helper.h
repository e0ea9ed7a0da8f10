// What the DOS test helpers share: they start through TAVRIN's own start-up
// code, which calls DosMain, and call DOS with registers in and out. They
// need no error trap.
#pragma once

#include <cstdint>

#include "platform/dos/dos_call.h"

struct Registers {
  std::uint16_t ax, bx, cx, dx;
  bool carry;
};

inline Registers Call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                      std::uint16_t dx = 0) {
  bool carry;
  asm volatile("int $0x21\n\tcld"
               : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry)
               :
               : "memory");
  return {ax, bx, cx, dx, carry};
}

// A call that takes ES (AH=4Ah, 49h) or gives it back (AH=35h), in and out.
inline Registers CallWithEs(std::uint16_t ax, std::uint16_t bx, std::uint16_t& es) {
  bool carry;
  asm volatile(
      "pushw %%es\n\tmovw %w[es], %%es\n\tint $0x21\n\tcld\n\tmovw %%es, %w[es]\n\tpopw %%es"
      : "+a"(ax), "+b"(bx), [es] "+r"(es), "=@ccc"(carry)
      :
      : "memory");
  return {ax, bx, 0, 0, carry};
}

[[noreturn]] inline void Exit(std::uint8_t status) {
  Call(static_cast<std::uint16_t>(0x4C00 | status));
  __builtin_unreachable();
}

// Stays resident, keeping that many paragraphs from the PSP on.
[[noreturn]] inline void StayResident(std::uint16_t paragraphs) {
  Call(0x3100, 0, 0, paragraphs);
  __builtin_unreachable();
}

// A word of memory outside the program's own segment.
inline std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%w2), %0" : "=r"(value) : "r"(segment), "b"(offset));
  return value;
}

// Where the program's block ends: the image, then the stack.
extern "C" char stack_top[];

// The paragraphs of the program's own block: the PSP, the image and the stack.
inline std::uint16_t OwnParagraphs() {
  return static_cast<std::uint16_t>(16 + (reinterpret_cast<std::uintptr_t>(stack_top) + 15) / 16);
}

// The number the command tail begins with, after any blanks.
inline std::uint16_t TailNumber() {
  std::uint16_t number = 0;
  const std::uint8_t length = PeekByte(psp_segment, 0x80);
  for (std::uint16_t at = 0x81; at < 0x81 + length; ++at) {
    const std::uint8_t c = PeekByte(psp_segment, at);
    if (c >= '0' && c <= '9') number = static_cast<std::uint16_t>(number * 10 + (c - '0'));
  }
  return number;
}

// A number as hexadecimal digits, four of them, at text.
inline void Hex(std::uint16_t number, char* text) {
  for (int i = 3; i >= 0; --i, number >>= 4) text[i] = "0123456789ABCDEF"[number & 15];
}

// Appends bytes to a file, created when missing.
inline void AppendToFile(const char* name, const char* bytes, std::uint16_t count) {
  Registers file =
      Call(0x3D01, 0, 0, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)));
  if (file.carry)
    file = Call(0x3C00, 0, 0, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)));
  Call(0x4202, file.ax, 0, 0);
  Call(0x4000, file.ax, count, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(bytes)));
  Call(0x3E00, file.ax);
}
