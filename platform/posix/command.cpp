/*
 * Runs a command line through /bin/sh and waits for it to end. A shell that cannot be started goes
 * to PlatformFailed; the command's own exit status is not looked at.
 */
#include "platform/command.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <array>

#include "platform/failure.h"

extern char** environ;

void RunCommandLine(std::string_view commandLine) {
  static std::array<char, 64> command{};
  // The closing NUL needs a byte, so 63 is the longest length accepted.
  if (commandLine.size() >= command.size()) PlatformFailed(E2BIG);
  memcpy(command.data(), commandLine.data(), commandLine.size());
  command[commandLine.size()] = '\0';

  // The command gets the default SIGPIPE back, which TAVRIN itself ignores.
  posix_spawnattr_t attributes;
  sigset_t defaultSignals;
  sigemptyset(&defaultSignals);
  sigaddset(&defaultSignals, SIGPIPE);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  char shell[] = "/bin/sh";
  char option[] = "-c";
  char* arguments[] = {shell, option, command.data(), nullptr};
  pid_t child = 0;
  int status = posix_spawn(&child, shell, nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number instead of setting errno.
  if (status != 0) PlatformFailed(status);
  int exitStatus = 0;
  // A signal can interrupt the wait while the child still runs.
  while (waitpid(child, &exitStatus, 0) < 0 && errno == EINTR) {
  }
}
