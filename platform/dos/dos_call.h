// The way into DOS and the BIOS from the compiled code: the routines of the
// assembly files and the rules that every one of them keeps.
//
// The calling convention, stated here alone. clang compiles the C++ for the
// MSP430 by its EABI: the argument words in R12 to R15, then the stack; a
// result in R12, a 32-bit one's upper word in R13; R4 to R10 kept by the
// routine called, R11 to R15 not. The translator (tools/msp430_to_8086)
// gives each MSP430 register an 8086 register or a memory word __msp_rN of
// its runtime, and takes AX and BP for its own use, so that every routine
// called from the C++ keeps these rules:
//
//   arguments  BX CX DX __msp_r15
//   result     BX CX
//   kept       SI DI __msp_r4 __msp_r5 __msp_r6 __msp_r7 __msp_r8
//   changed    AX BP BX CX DX __msp_r11 __msp_r15
//
// Each 16-bit argument takes the next word, a 32-bit one two, low word
// first, and what does not fit goes on the stack; a 16-bit result is BX
// alone. Near CALL and RET, the caller popping. call_registers.inc names
// the argument and result words for the assembly; a test holds the
// translator's register map, its runtime's words and those names to the
// table above. Routines that only the assembly calls say what they take and
// give in their heading.
//
// What the compiled code relies on, and every routine keeps: DS = ES = SS =
// CS and the direction flag clear. A routine that loads a segment register
// for a service restores it, on the way to the error trap too.
//
// No routine makes an INT of its own but the entry and EXEC. They load the
// registers and call one of:
//   dos_unchecked  INT 21h; gives DOS's registers and flags, checks nothing
//   bios           INT 10h, the same way, keeping SI, DI and BP, which some
//                  video BIOSes change
//   dos_or_trap    dos_unchecked, then dos_check
// and after dos_unchecked, where it checks for itself:
//   dos_check      the carry flag set, or a critical error that TAVRIN's
//                  INT 24h handler noted on the way, ends in the error trap
//                  with DOS's number for it
//   fail_with      the error trap, with DOS's error number in AX
// all of them in dos.S, with the state they share.
//
// Each other assembly file holds one kind's routines, after its platform
// header (exec.S: command.h's), and uses nothing of another kind's file but
// what dos.S shares; start.S is the entry. The numbers about DOS's and the
// BIOS's layouts are in dos_numbers.h, for the assembly and the C++ alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos_numbers.h"

#define DOS_ROUTINE extern "C"

// dos.S: a byte of memory outside the program's own segment, read anew at
// every call: the BIOS and DOS change such memory behind the compiler's back.
DOS_ROUTINE std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset);

// console.S
DOS_ROUTINE void console_write(const char* text, std::uint16_t length);
DOS_ROUTINE void console_end_line();
DOS_ROUTINE int console_column();
DOS_ROUTINE void console_set_colour(std::uint8_t foreground, std::uint8_t background);

// files.S: every failure goes to the error trap.
DOS_ROUTINE std::uint16_t file_open_or_create(const char* path, const char* bytes,
                                              std::uint16_t count);
DOS_ROUTINE std::uint32_t file_length(std::uint16_t file);
DOS_ROUTINE void file_seek_to(std::uint16_t file, std::uint32_t offset);
DOS_ROUTINE void file_fill_to(std::uint16_t file, std::uint32_t offset);
DOS_ROUTINE void file_write(std::uint16_t file, const char* bytes, std::uint16_t count);
DOS_ROUTINE std::uint16_t file_read_far(std::uint16_t file, std::uint16_t segment,
                                        std::uint16_t count);
DOS_ROUTINE void file_close(std::uint16_t file);

// memory.S
DOS_ROUTINE std::uint16_t memory_allocate(std::uint16_t paragraphs);
DOS_ROUTINE void memory_free(std::uint16_t segment);

// clock.S: the BIOS's tick count, read from its data area rather than
// through INT 1Ah, which would clear the midnight flag DOS needs; and a wait
// for the next interrupt where halting is safe.
DOS_ROUTINE std::uint32_t clock_ticks();
DOS_ROUTINE void clock_idle();

// process.S
DOS_ROUTINE std::uint16_t psp_copy_tail(char* tail);
DOS_ROUTINE std::uint32_t environment_block();
DOS_ROUTINE std::uint16_t environment_copy_text(std::uint32_t from, std::uint16_t readable,
                                                char* text);
DOS_ROUTINE [[noreturn]] void dos_end_program(std::uint8_t status);

// date.S
DOS_ROUTINE int dos_day_of_week();

// exec.S: runs the command interpreter whose path lies at path (its segment
// in the upper half) with "/C command"; a failure to start it goes to the
// error trap.
DOS_ROUTINE void dos_exec(std::uint32_t path, const char* command, std::uint16_t length);

// Called by the assembly routines when a service failed, with DOS's error
// number or that of the critical error met on the way.
DOS_ROUTINE [[noreturn]] void DosFailed(std::uint16_t errorCode);

inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  return far_byte(segment, offset);
}
