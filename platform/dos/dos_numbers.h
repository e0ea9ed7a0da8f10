// The numbers that the assembly routines and the C++ share, each written
// here alone; preprocessor names, so that the .S files can include them too.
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
// The length of " /C ", which dos.S puts before a command for the command
// interpreter.
#define DOS_RUN_AND_RETURN_LENGTH 4

// The BIOS's data area.
#define BIOS_DATA_SEGMENT 0x40
// For console_set_colour: the background in force stays.
#define KEEP_BACKGROUND 0xFF
