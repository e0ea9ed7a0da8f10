#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/failure.h"

namespace {

// Beside the settings file while it is being created.
constexpr std::string_view TEMPORARY_SUFFIX = ".new";

// Never 0: the error trap's code must tell that something failed.
[[noreturn]] void FailWith(int errorNumber) {
  PlatformFailed(errorNumber != 0 ? errorNumber : EIO);
}

// directory + separator + name into path, or the error trap.
void JoinPath(char (&path)[PATH_MAX], std::string_view directory, char separator,
              std::string_view name, std::string_view suffix = {}) {
  const std::size_t length = directory.size() + 1 + name.size() + suffix.size();
  if (length >= sizeof path) FailWith(ENAMETOOLONG);
  char* at = path;
  for (std::string_view part : {directory, std::string_view(&separator, 1), name, suffix}) {
    if (part.empty()) continue;
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  *at = '\0';
}

}  // namespace

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name,
                            std::string_view initialBytes) {
  static char path[PATH_MAX];
  JoinPath(path, directory, separator, name);
  int file = open(path, O_RDWR | O_CLOEXEC);
  if (file < 0 && errno == ENOENT) {
    // Written whole under a temporary name, then renamed: a run cut short
    // leaves no settings file with less. A leftover temporary file is reused.
    static char temporary[PATH_MAX];
    JoinPath(temporary, directory, separator, name, TEMPORARY_SUFFIX);
    const int created = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (created < 0) FailWith(errno);
    WriteFileAt(created, 0, initialBytes);
    CloseFile(created);
    if (rename(temporary, path) != 0) FailWith(errno);
    file = open(path, O_RDWR | O_CLOEXEC);
  }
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
