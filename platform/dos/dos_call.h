// The way into DOS and the BIOS from the compiled code: the routines of the
// assembly files, direct reads of memory outside the program's segment, and
// the rules that every assembly routine keeps.
//
// Called from C++: the routines below take their first three arguments in
// EAX, EDX and ECX (regparm(3), whatever flags the build passes), return
// with a 32-bit RET, in EAX, a result narrower than 32 bits zero-extended,
// and keep EBX, ESI, EDI and EBP. Routines that only the assembly calls use
// the 16-bit CALL and RET, and their heading says what they take and give.
//
// What the compiled code relies on, and every routine keeps: DS = ES = SS =
// CS, the direction flag clear, the upper half of ESP zero, and EBX, ESI,
// EDI and EBP kept across a call. A routine that loads a segment register
// for a service (the far read, freeing a block, EXEC) restores it, on the way
// to the error trap too.
//
// The BIOS and DOS keep only the 16-bit registers, so no routine makes an
// INT of its own. It loads the registers and calls one of:
//   dos_unchecked  INT 21h; gives DOS's registers and flags, EAX, ECX and EDX
//                  zero-extended, and checks nothing (start.S)
//   bios           INT 10h, the same way (start.S)
//   dos_or_trap    dos_unchecked, then dos_check (dos.S)
// and after dos_unchecked, where it checks for itself:
//   dos_check      the carry flag set, or a critical error that TAVRIN's
//                  INT 24h handler noted on the way, ends in the error trap
//                  with DOS's number for it (dos.S)
//   fail_with      the error trap, with DOS's error number in AX (dos.S)
// The two that make the INT run it through run_int_keeping_registers
// (start.S), which keeps EBX, ESI, EDI and EBP whole, clears the direction
// flag and sets ESP from SP, whatever the BIOS or DOS did to the upper
// halves. Only the entry, before the CPU is known to have 32-bit registers,
// and EXEC (dos.S), which restores SS:SP first and keeps the registers
// itself, make an INT of their own; the DOSBox test Interrupts lists every
// INT of TAVRIN.EXE and holds to that. Numbers the assembly and the C++
// both use are in dos_numbers.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos_numbers.h"

#define DOS_ROUTINE extern "C" [[gnu::regparm(3)]]

// Set by start.S: the segment of the program's PSP, from the registers DOS
// starts it with.
extern "C" std::uint16_t psp_segment;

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
DOS_ROUTINE std::uint16_t memory_allocate(std::uint16_t paragraphs);
DOS_ROUTINE void memory_free(std::uint16_t segment);

// process.S
DOS_ROUTINE std::uint16_t psp_copy_tail(char* tail);
DOS_ROUTINE std::uint32_t environment_block();
DOS_ROUTINE std::uint16_t environment_copy_text(std::uint32_t from, std::uint16_t readable,
                                                char* text);
DOS_ROUTINE int dos_day_of_week();
DOS_ROUTINE [[noreturn]] void dos_end_program(std::uint8_t status);

// dos.S: runs the command interpreter whose path lies at path (its segment
// in the upper half) with "/C command"; a failure to start it goes to the
// error trap.
DOS_ROUTINE void dos_exec(std::uint32_t path, const char* command, std::uint16_t length);

// Called by the assembly routines when a service failed, with DOS's error
// number or that of the critical error met on the way.
DOS_ROUTINE [[noreturn]] void DosFailed(std::uint16_t errorCode);

// A byte of memory outside the program's own segment, read anew at every
// call: the BIOS and DOS change such memory behind the compiler's back.
inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%w2), %0" : "=q"(value) : "r"(segment), "b"(offset));
  return value;
}
