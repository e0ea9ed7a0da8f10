// The two settings digits, kept at fixed byte positions of the settings file.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/files.h"
#include "platform/memory.h"

// Positions are counted from 1, the file's first byte. On DOS both lie in the
// zero padding of the program's own header, which the loader ignores.
inline constexpr std::size_t INTERVAL_POS = 200;
inline constexpr std::size_t LAST_DAY_POS = INTERVAL_POS + 4;
// The most of the file read at start-up.
inline constexpr std::size_t CONTENTS_LIMIT = 32766;
inline constexpr std::string_view SETTINGS_FILE_NAME = "TAVRIN.EXE";
inline constexpr int DEFAULT_INTERVAL = 3;

// What a settings file that is not the program itself begins with: one lies
// beside a renamed copy, where a later TAVRIN command may find it first and
// DOS would start it. So it is a program of a few 8086 instructions that says
// what the file is and ends with ERRORLEVEL 2, and the batch file goes on.
inline constexpr std::string_view SETTINGS_FILE_PROGRAM =
    "\xBA\x0C\x01"  // mov dx, 10Ch: the text, behind the code, loaded at 100h
    "\xB4\x09"      // mov ah, 9: show the text up to its '$'
    "\xCD\x21"      // int 21h
    "\xB8\x02\x4C"  // mov ax, 4C02h: end with ERRORLEVEL 2
    "\xCD\x21"      // int 21h
    "This file holds TAVRIN's settings.\r\n$";
static_assert(SETTINGS_FILE_PROGRAM.size() < INTERVAL_POS - 1,
              "the program ends before the settings");

// The file's first bytes as read at start-up, held in memory of the platform's.
struct FileContents {
  BufferHandle buffer;
  std::size_t length;
};

// Opens the settings file in the program directory; one that is missing is
// created holding SETTINGS_FILE_PROGRAM.
FileHandle OpenSettingsFile(std::string_view programDirectory);
// The file's first bytes, at most CONTENTS_LIMIT, read once. A file found
// empty first gets SETTINGS_FILE_PROGRAM.
FileContents ReadFileContents(FileHandle settingsFile);
// The digit at a position of the contents: 0 to 9, and 0 for any other byte
// and for a position past the end of the contents.
int SettingsDigit(const FileContents& contents, std::size_t position);
// Writes the bytes of text into the file from position on.
void SettingsWrite(FileHandle settingsFile, std::size_t position, std::string_view text);
// Puts the default interval into a file that holds none, and says so.
void FirstRunDefault(FileHandle settingsFile, int intervalAsRead);
void CloseSettingsFile(FileHandle settingsFile);
