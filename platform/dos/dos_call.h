// The way into DOS and the BIOS from the compiled code: the routines of the
// assembly files, and direct reads of memory outside the program's segment.
// start.S tells how the invariants the compiled code relies on hold again
// after every interrupt. The routines are declared regparm(3), so that they
// take their arguments in EAX, EDX and ECX whatever flags the build passes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos_numbers.h"

inline constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x40;
// For console_set_colour: the background in force stays.
inline constexpr std::uint8_t KEEP_BACKGROUND = 0xFF;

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
DOS_ROUTINE std::uint16_t environment_copy_text(std::uint32_t from, std::uint16_t most, char* text);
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
