// The numbers that the assembly routines and the C++ share about DOS and the
// BIOS, each written here alone: preprocessor names, so that the .S files,
// which go through the preprocessor, include them too.
#pragma once

// Error numbers the program gives itself.
#define DOS_FILE_NOT_FOUND 2
#define DOS_PATH_NOT_FOUND 3
// "Invalid data": a command line longer than a program's tail may be.
#define DOS_INVALID_DATA 13
#define DOS_SEEK_ERROR 25
// DOS has no number of its own for a write cut short by a full disk; 39 is
// its extended error "insufficient disk space".
#define DOS_INSUFFICIENT_DISK_SPACE 39

// The letters of a file name's extension: the settings file's temporary
// name puts $$$ over them.
#define DOS_EXTENSION_LENGTH 3
// A full path, its terminating NUL included, is never longer.
#define DOS_PATH_LIMIT 128
// The PSP's command tail, after its length byte.
#define DOS_TAIL_LIMIT 127
// The tail's last byte is its carriage return: the longest tail a program
// is given.
#define DOS_LONGEST_TAIL (DOS_TAIL_LIMIT - 1)
// The length of " /C ", which exec.S puts before a command for the command
// interpreter.
#define DOS_RUN_AND_RETURN_LENGTH 4
// DOS keeps an environment block within 32 KiB.
#define DOS_ENVIRONMENT_LIMIT 32768
// The handle a program's standard output has from the start.
#define DOS_STANDARD_OUTPUT 1
// Bits of a handle's device information (AX=4400h): a device, not a file;
// the console's output.
#define DOS_DEVICE_INFO_DEVICE 0x80
#define DOS_DEVICE_INFO_CONSOLE_OUTPUT 0x02

// The program segment prefix, by offset: the INT 24h (critical error)
// handler that DOS puts back when the program ends, a far pointer; the
// handles of its table; the environment block's segment; the command
// tail's length byte and the tail.
#define DOS_PSP_CRITICAL_ERROR_VECTOR 0x12
#define DOS_PSP_HANDLES 20
#define DOS_PSP_ENVIRONMENT 0x2C
#define DOS_PSP_TAIL_LENGTH 0x80
#define DOS_PSP_TAIL 0x81

// The memory control block, the paragraph just before each memory block,
// by offset: the block's size in paragraphs.
#define DOS_MCB_PARAGRAPHS 3

// The BIOS's data area, by offset in its segment: the cursor of each of
// the 8 pages, its column, then its row; the page shown; the display
// adapter's CRT port (a word: 3B4h on a monochrome one); the tick count (a
// double word).
#define BIOS_DATA_SEGMENT 0x40
#define BIOS_CURSOR_POSITIONS 0x50
#define BIOS_ACTIVE_PAGE 0x62
#define BIOS_CRT_PORT 0x63
#define BIOS_MONOCHROME_CRT_PORT 0x3B4
#define BIOS_TICK_COUNT 0x6C

// INT 24h, the critical error: DOS gives the error, 0 to 12, in DI's low
// byte, its extended error less DOS_CRITICAL_ERROR_BASE (19, write
// protected, for 0); a bit of AH tells whether the call takes Fail; AL
// brings the answer back: Ignore or Fail.
#define DOS_CRITICAL_ERROR_BASE 19
#define DOS_CRITICAL_MAY_FAIL 0x08
#define DOS_CRITICAL_IGNORE 0
#define DOS_CRITICAL_FAIL 3

// For console_set_colour: the background in force stays.
#define KEEP_BACKGROUND 0xFF
