// What the DOS test helpers share: they start through helper_calls.S, which
// calls DosMain, and call DOS with registers in and out. They need no error
// trap. Built for the 8086 as TAVRIN.EXE is (cmake/DosProgram.cmake).
#pragma once

#include <cstdint>

#include "platform/dos/dos_numbers.h"

// What DOS gave back, the carry as a word, 1 or 0: the translator stores
// no single byte on the stack.
struct Registers {
  std::uint16_t ax, bx, cx, dx;
  std::uint16_t carry;
};

// helper_calls.S
extern "C" {
// Set by the start-up: the segment of the program's PSP.
extern std::uint16_t psp_segment;
// Each gives the carry DOS returned, 1 or 0; the registers go back into the
// record.
std::uint16_t dos_call(Registers* registers);
std::uint16_t dos_call_with_es(Registers* registers, std::uint16_t* es);
// Memory outside the program's own segment, read anew at every call: the
// BIOS and DOS change it behind the compiler's back.
std::uint16_t far_word(std::uint16_t segment, std::uint16_t offset);
std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset);
}

// Inlined: a call of its own would pass its last argument on the stack, in a
// form the translator does not know.
[[gnu::always_inline]] inline Registers Call(std::uint16_t ax, std::uint16_t bx = 0,
                                             std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Registers registers{ax, bx, cx, dx, 0};
  registers.carry = dos_call(&registers);
  return registers;
}

// A call that takes ES (AH=4Ah, 49h) or gives it back (AH=35h), in and out.
[[gnu::always_inline]] inline Registers CallWithEs(std::uint16_t ax, std::uint16_t bx,
                                                   std::uint16_t& es) {
  Registers registers{ax, bx, 0, 0, 0};
  registers.carry = dos_call_with_es(&registers, &es);
  return {registers.ax, registers.bx, 0, 0, registers.carry};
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

inline std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
  return far_word(segment, offset);
}

inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  return far_byte(segment, offset);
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
