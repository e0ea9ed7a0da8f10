/* Preloaded into tavrin by the host tests: system calls that give less, or
   fail, as they may. FAULTY_IO chooses:
     short-reads         every read gives at most half of what was asked, so
                         that a reader that takes a short read for the end
                         of the file shows
     first-output-fails  the first write to standard output fails (EIO) */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int Mode(const char* mode) {
  const char* chosen = getenv("FAULTY_IO");
  return chosen != NULL && strcmp(chosen, mode) == 0;
}

static size_t Asked(size_t count) {
  return Mode("short-reads") && count > 1 ? count / 2 : count;
}

ssize_t pread(int file, void* buffer, size_t count, off_t offset) {
  static ssize_t (*real)(int, void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
  return real(file, buffer, Asked(count), offset);
}

ssize_t pread64(int file, void* buffer, size_t count, off_t offset) {
  return pread(file, buffer, count, offset);
}

ssize_t read(int file, void* buffer, size_t count) {
  static ssize_t (*real)(int, void*, size_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  return real(file, buffer, Asked(count));
}

ssize_t write(int file, const void* buffer, size_t count) {
  static ssize_t (*real)(int, const void*, size_t);
  static int failed;
  if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (file == STDOUT_FILENO && !failed && Mode("first-output-fails")) {
    failed = 1;
    errno = EIO;
    return -1;
  }
  return real(file, buffer, count);
}
