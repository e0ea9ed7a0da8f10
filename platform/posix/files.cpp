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

// The directory's entries on the disk.
void SyncFolder(std::string_view directory, char separator) {
  static char folder[PATH_MAX];
  JoinPath(folder, directory, separator, {});
  const int opened = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) FailWith(errno);
  if (fsync(opened) != 0) FailWith(errno);
  CloseFile(opened);
}

// Makes the settings file at path, holding initialBytes, without ever
// replacing one: written whole and synced under the temporary name, then
// linked to its name, which fails should another run have made it
// meanwhile; then that one is used. A leftover temporary file of a run cut
// short is removed first, never followed, and the directory is synced so
// that the new name survives a power cut.
void CreateWhole(const char* path, std::string_view directory, char separator,
                 std::string_view name, std::string_view initialBytes) {
  static char temporary[PATH_MAX];
  JoinPath(temporary, directory, separator, name, TEMPORARY_SUFFIX);
  if (unlink(temporary) != 0 && errno != ENOENT) FailWith(errno);
  const int created = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (created < 0) FailWith(errno);
  WriteFileAt(created, 0, initialBytes);
  CloseFile(created);
  const bool nameInUse = link(temporary, path) == 0 || errno == EEXIST;
  // A file system without hard links, FAT for one, still renames without
  // replacing.
  const bool renamed = !nameInUse && errno == EPERM &&
                       renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0;
  if (!nameInUse && !renamed && errno != EEXIST) FailWith(errno);
  if (!renamed && unlink(temporary) != 0) FailWith(errno);
  SyncFolder(directory, separator);
}

}  // namespace

FileHandle OpenOrCreateFile(std::string_view directory, char separator, std::string_view name,
                            std::string_view initialBytes) {
  static char path[PATH_MAX];
  JoinPath(path, directory, separator, name);
  int file = open(path, O_RDWR | O_CLOEXEC);
  if (file < 0 && errno == ENOENT) {
    CreateWhole(path, directory, separator, name, initialBytes);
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
  // On the disk before anything reports it: a full or failing disk, a quota
  // or a network file system may only tell at write-back.
  if (fdatasync(file) != 0) FailWith(errno);
}

void CloseFile(FileHandle file) {
  if (close(file) != 0) FailWith(errno);
}
