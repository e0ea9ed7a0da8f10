/* Preloaded into tavrin by a test: every read of a file gives at most half
   of what was asked, as a read may, so that a reader that takes the first
   short read as the end of the file shows. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

static size_t Half(size_t count) {
  return count > 1 ? count / 2 : count;
}

ssize_t pread(int file, void* buffer, size_t count, off_t offset) {
  static ssize_t (*real)(int, void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
  return real(file, buffer, Half(count), offset);
}

ssize_t pread64(int file, void* buffer, size_t count, off_t offset) {
  return pread(file, buffer, count, offset);
}

ssize_t read(int file, void* buffer, size_t count) {
  static ssize_t (*real)(int, void*, size_t);
  if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  return real(file, buffer, Half(count));
}
