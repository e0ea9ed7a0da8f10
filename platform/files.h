// Files, read and written by byte offset (0 = the first byte). Every failure,
// close included, goes to PlatformFailed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/memory.h"

using FileHandle = int;

// Opens directory + separator + name for reading and writing, kept from the
// programs this one starts. Only when no file of that name exists is it
// created, holding initialBytes, which are stored before the file has its
// name: an existing file is never cut, and none is ever found with less.
FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name,
                            std::string_view initialBytes);
// The file's length in bytes.
std::uint32_t FileLength(FileHandle file);
// Reads count bytes from offset on into the buffer, fewer only where the file
// ends first; gives the number read.
std::size_t ReadFileAt(FileHandle file, std::uint32_t offset, BufferHandle buffer,
                       std::size_t count);
// Writes all of bytes from offset on; when offset lies past the end, the file
// grows with zero bytes up to it. A disk that cannot store them fails this
// call, not a later one: a system that holds writes back commits them here.
void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes);
void CloseFile(FileHandle file);
