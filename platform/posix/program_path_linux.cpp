// Where the running program lies, as Linux tells it. Another system's lookup
// goes into a file of its own beside this one.
#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include "platform/failure.h"
#include "platform/process.h"

std::string_view ProgramPath() {
  static char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length < 0) PlatformFailed(errno);
  if (static_cast<std::size_t>(length) >= sizeof path) PlatformFailed(ENAMETOOLONG);
  return {path, static_cast<std::size_t>(length)};
}
