#include "platform/process.h"

#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/posix/console_buffer.h"
#include "run/driver.h"

namespace {

int argumentCount = 0;
char** arguments = nullptr;

}  // namespace

std::string_view CommandTail() {
  // The arguments joined by single blanks, as a DOS command line would hold them.
  static char shortTail[4096];
  std::size_t length = 0;
  for (int i = 1; i < argumentCount; ++i) length += strlen(arguments[i]) + 1;
  if (length == 0) return {};
  char* tail = length <= sizeof shortTail ? shortTail : static_cast<char*>(malloc(length));
  if (tail == nullptr) {
    PlatformFailed(ENOMEM);
    return {};
  }
  std::size_t at = 0;
  for (int i = 1; i < argumentCount; ++i) {
    if (i > 1) tail[at++] = ' ';
    std::size_t size = strlen(arguments[i]);
    memcpy(tail + at, arguments[i], size);
    at += size;
  }
  return {tail, at};
}

std::string_view ProgramPath() {
  static char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
    PlatformFailed(length < 0 ? errno : ENAMETOOLONG);
    return {};
  }
  return {path, static_cast<std::size_t>(length)};
}

char PathSeparator() {
  return '/';
}

void EndProgram(int status) {
  FlushConsole();
  _exit(status);
}

int main(int argc, char** argv) {
  // A closed pipe must come back from write as EPIPE, a failure for the error trap.
  signal(SIGPIPE, SIG_IGN);
  argumentCount = argc;
  arguments = argv;
  RunTavrin();
}
