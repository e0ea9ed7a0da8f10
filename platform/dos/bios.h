// The one way into DOS and the BIOS: registers in, registers and flags out.
#pragma once

#include <cstddef>
#include <cstdint>

// No SI and DI: none of the services used takes or gives them. Kept under 16
// bytes, so that the compiler never realigns the stack for one.
struct Registers {
  std::uint16_t ax, bx, cx, dx, es, flags;
};

inline constexpr std::uint16_t CARRY_FLAG = 0x0001;
inline constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x40;

// DOS error numbers the program gives itself. DOS has no number of its own
// for a write cut short by a full disk; 39 is its extended error
// "insufficient disk space".
inline constexpr std::uint16_t FILE_NOT_FOUND = 2;
inline constexpr std::uint16_t PATH_NOT_FOUND = 3;
inline constexpr std::uint16_t DISK_FULL = 39;

// A full DOS path, its terminating zero included, is never longer.
inline constexpr std::size_t PATH_LIMIT = 128;

extern "C" {
// INT 21h and 10h with every register of the block loaded and stored back.
void CallDos(Registers* registers);
void CallVideoBios(Registers* registers);
// A byte or word of memory outside the program's own segment.
std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
// The program's one segment: code, data and stack.
std::uint16_t ProgramSegment();
// Waits for the next hardware interrupt, such as the timer's.
void IdleUntilInterrupt();
// Runs a program with DOS's EXEC; keeps the stack and data segment safe from
// interpreters that do not. Gives 0, or DOS's error number.
std::uint16_t ExecProgram(const char* path, const void* parameterBlock);
// Where the stack ends: the contents buffer begins here.
extern char stack_top[];
}

inline std::uint16_t Offset(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// A DOS service whose carry flag means failure: that goes to the error trap
// with the error number DOS gives in AX. The registers are updated in place:
// a structure passed or returned by value makes the compiler realign the stack.
void Dos(Registers& registers);
