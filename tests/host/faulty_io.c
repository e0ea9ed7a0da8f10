/* Preloaded into tavrin by the host tests: system calls that give less, or
   fail, as they may. FAULTY_IO chooses, one or more separated by commas:
     short-reads         every read gives at most half of what was asked, so
                         that a reader that takes a short read for the end
                         of the file shows
     first-output-fails  the first write to standard output fails (EIO)
     pwrite-fails        every pwrite fails (EDQUOT, a quota)
     fdatasync-fails     every fdatasync fails (EIO, as at write-back)
     link-fails          link fails (EMLINK)
     no-hard-links       link fails as on FAT (EPERM)
     rename-fails        renameat2 fails (EXDEV)
     hold-at-link        link first creates the file FAULTY_IO_HELD names,
                         then waits until the one FAULTY_IO_RELEASE names
                         exists (20 s at most)
   And FAULTY_IO_SLEEPS, when set, names a file to which every
   clock_nanosleep appends a line: a pause is told from a slow start by its
   call, not by the time a loaded machine took. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static int Mode(const char* mode) {
  const char* chosen = getenv("FAULTY_IO");
  const size_t length = strlen(mode);
  for (const char* at = chosen; at != NULL && *at != '\0'; at = strchr(at, ',')) {
    if (*at == ',') ++at;
    if (strncmp(at, mode, length) == 0 && (at[length] == ',' || at[length] == '\0')) return 1;
  }
  return 0;
}

static int Fail(int error) {
  errno = error;
  return -1;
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

ssize_t pwrite(int file, const void* buffer, size_t count, off_t offset) {
  static ssize_t (*real)(int, const void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
  if (Mode("pwrite-fails")) return Fail(EDQUOT);
  return real(file, buffer, count, offset);
}

ssize_t pwrite64(int file, const void* buffer, size_t count, off_t offset) {
  return pwrite(file, buffer, count, offset);
}

int fdatasync(int file) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  if (Mode("fdatasync-fails")) return Fail(EIO);
  return real(file);
}

int link(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
  if (Mode("hold-at-link")) {
    close(open(getenv("FAULTY_IO_HELD"), O_WRONLY | O_CREAT, 0644));
    for (int waited = 0; waited < 2000 && access(getenv("FAULTY_IO_RELEASE"), F_OK) != 0; ++waited)
      usleep(10000);
  }
  if (Mode("link-fails")) return Fail(EMLINK);
  if (Mode("no-hard-links")) return Fail(EPERM);
  return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  static int (*real)(int, const char*, int, const char*, unsigned);
  if (!real)
    real = (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
  if (Mode("rename-fails")) return Fail(EXDEV);
  return real(fromFolder, from, toFolder, to, flags);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remaining) {
  static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
  if (!real)
    real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(
        RTLD_NEXT, "clock_nanosleep");
  const char* sleeps = getenv("FAULTY_IO_SLEEPS");
  if (sleeps != NULL) {
    /* A count that cannot be kept must not pass for none. */
    FILE* log = fopen(sleeps, "a");
    if (log == NULL || fputs("sleep\n", log) < 0 || fclose(log) != 0) abort();
  }
  return real(clock, flags, request, remaining);
}
