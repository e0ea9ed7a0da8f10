#include "platform/files.h"

#include "platform/dos/bios.h"
#include "platform/failure.h"

namespace {

// Every file operation, its outcome checked in one place; gives DX:AX.
std::uint32_t FileCall(std::uint16_t ax, FileHandle file, std::uint16_t cx = 0,
                       std::uint16_t dx = 0) {
  Registers registers{};
  registers.ax = ax;
  registers.bx = static_cast<std::uint16_t>(file);
  registers.cx = cx;
  registers.dx = dx;
  Dos(registers);
  return (static_cast<std::uint32_t>(registers.dx) << 16) | registers.ax;
}

void Seek(FileHandle file, std::uint32_t offset) {
  FileCall(0x4200, file, static_cast<std::uint16_t>(offset >> 16),
           static_cast<std::uint16_t>(offset));
}

}  // namespace

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name) {
  static char path[PATH_LIMIT];
  std::size_t length = directory.size() + 1 + name.size();
  if (length >= PATH_LIMIT) PlatformFailed(PATH_NOT_FOUND);
  for (std::size_t i = 0; i < directory.size(); ++i) path[i] = directory[i];
  path[directory.size()] = separator;
  for (std::size_t i = 0; i < name.size(); ++i) path[directory.size() + 1 + i] = name[i];
  path[length] = '\0';

  // Open for reading and writing first: creating a file that exists would cut
  // it short, and this file is usually the running program itself.
  Registers open{};
  open.ax = 0x3D02;
  open.dx = Offset(path);
  CallDos(&open);
  if (!(open.flags & CARRY_FLAG)) return open.ax;
  if (open.ax != FILE_NOT_FOUND) PlatformFailed(open.ax);
  Registers create{};
  create.ax = 0x3C00;
  create.cx = 0;  // no attributes
  create.dx = Offset(path);
  Dos(create);
  return create.ax;
}

std::uint32_t FileLength(FileHandle file) {
  return FileCall(0x4202, file);
}

std::size_t ReadFileAt(FileHandle file, std::uint32_t offset, BufferHandle buffer,
                       std::size_t count) {
  Seek(file, offset);
  return static_cast<std::uint16_t>(FileCall(0x3F00, file, static_cast<std::uint16_t>(count),
                                             static_cast<std::uint16_t>(buffer)));
}

void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes) {
  if (bytes.empty()) return;  // a write of no bytes would cut the file at offset
  Seek(file, offset);
  auto count = static_cast<std::uint16_t>(bytes.size());
  auto written = static_cast<std::uint16_t>(FileCall(0x4000, file, count, Offset(bytes.data())));
  if (written != count) PlatformFailed(DISK_FULL);
}

void CloseFile(FileHandle file) {
  FileCall(0x3E00, file);
}
