#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/failure.h"

namespace {

// Never 0: the error trap's code must tell that something failed.
[[noreturn]] void FailWith(int errorNumber) {
  PlatformFailed(errorNumber != 0 ? errorNumber : EIO);
}

}  // namespace

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name) {
  static char path[PATH_MAX];
  if (directory.size() + 1 + name.size() >= sizeof path) FailWith(ENAMETOOLONG);
  std::memcpy(path, directory.data(), directory.size());
  path[directory.size()] = separator;
  std::memcpy(path + directory.size() + 1, name.data(), name.size());
  path[directory.size() + 1 + name.size()] = '\0';

  // O_CREAT without O_TRUNC opens an existing file as it is.
  int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) FailWith(errno);
  return file;
}

std::uint32_t FileLength(FileHandle file) {
  struct stat status {};
  if (fstat(file, &status) != 0) FailWith(errno);
  return status.st_size > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(status.st_size);
}

std::size_t ReadFileAt(FileHandle file, std::uint32_t offset, BufferHandle buffer,
                       std::size_t count) {
  // A read may give fewer bytes than asked before the end of the file.
  char* bytes = reinterpret_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = pread(file, bytes + done, count - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailWith(errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void WriteFileAt(FileHandle file, std::uint32_t offset, std::string_view bytes) {
  // Regular files never report EINTR; a short write means the disk is full.
  ssize_t written = pwrite(file, bytes.data(), bytes.size(), offset);
  if (written < 0) {
    FailWith(errno);
  } else if (static_cast<std::size_t>(written) != bytes.size()) {
    FailWith(ENOSPC);
  }
}

void CloseFile(FileHandle file) {
  if (close(file) != 0) FailWith(errno);
}
