// Files, read and written by byte offset (0 = the first byte). Every failure,
// close included, goes to PlatformFailed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

using FileHandle = int;

// Opens directory + separator + name for reading and writing; creates it empty
// only when no file of that name exists, so an existing file is never cut.
FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name);
// The file's length in bytes.
std::uint32_t FileLength(FileHandle file);
// Reads up to count bytes from where a freshly opened file stands (offset 0);
// returns the number read, which is count unless the file has shrunk meanwhile.
std::size_t ReadFile(FileHandle file, char* buffer, std::size_t count);
// Writes all of bytes from offset on; the file grows when they reach past its end.
void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes);
void CloseFile(FileHandle file);
