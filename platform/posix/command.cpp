#include "platform/command.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <array>

#include "platform/failure.h"
#include "platform/posix/console_buffer.h"

extern char** environ;

void RunCommandLine(std::string_view commandLine) {
  // Our text first, so that the command's output follows it in order.
  FlushConsole();
  static std::array<char, 64> command{};
  std::size_t length =
      commandLine.size() < command.size() - 1 ? commandLine.size() : command.size() - 1;
  memcpy(command.data(), commandLine.data(), length);
  command[length] = '\0';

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
  if (status != 0) {
    PlatformFailed(status);
    return;
  }
  int exitStatus = 0;
  while (waitpid(child, &exitStatus, 0) < 0 && errno == EINTR) {
  }
}
