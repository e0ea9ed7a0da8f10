/*
 * Passes file requests on to the assembly routines, narrowing handles, buffer segments and counts
 * to 16-bit words. Failures go to the error trap, so no call here checks for one. Reads and writes
 * take an explicit offset and set the file position first, so they do not depend on earlier calls.
 */
#include "platform/files.h"

#include "platform/dos/dos_call.h"
#include "platform/failure.h"

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name,
                            std::string_view initialBytes) {
  static char path[DOS_PATH_LIMIT];
  // Without a directory the file would be whatever the current one holds.
  const std::size_t length = directory.size() + 1 + name.size();
  // The length leaves out the ending NUL: 127 characters just fit in 128 bytes, 128 do not.
  // Checked before copying, so path cannot overflow.
  if (directory.empty() || length >= DOS_PATH_LIMIT) PlatformFailed(DOS_PATH_NOT_FOUND);
  char* at = path;
  for (char c : directory) *at++ = c;
  *at++ = separator;
  for (char c : name) *at++ = c;
  *at = '\0';

  return file_open_or_create(path, initialBytes.data(),
                             static_cast<std::uint16_t>(initialBytes.size()));
}

std::uint32_t FileLength(FileHandle file) {
  return file_length(static_cast<std::uint16_t>(file));
}

std::size_t ReadFileAt(FileHandle file, std::uint32_t offset, BufferHandle buffer,
                       std::size_t count) {
  file_seek_to(static_cast<std::uint16_t>(file), offset);
  return file_read_far(static_cast<std::uint16_t>(file), static_cast<std::uint16_t>(buffer),
                       static_cast<std::uint16_t>(count));
}

void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes) {
  if (bytes.empty()) return;  // a write of no bytes would cut the file at offset
  // Must come before file_write, which takes no offset of its own.
  file_fill_to(static_cast<std::uint16_t>(file), offset);
  file_write(static_cast<std::uint16_t>(file), bytes.data(),
             static_cast<std::uint16_t>(bytes.size()));
}

void CloseFile(FileHandle file) {
  file_close(static_cast<std::uint16_t>(file));
}
