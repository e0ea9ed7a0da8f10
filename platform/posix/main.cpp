#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "platform/posix/posix_shared.h"
#include "run/driver.h"

int main(int argc, char** argv) {
  // Before anything else: no pause, and no settings file opened or made.
  if (argc == 2 && strcmp(argv[1], "--version") == 0) {
    constexpr char VERSION_LINE[] = "tavrin " TAVRIN_VERSION "\n";
    return write(STDOUT_FILENO, VERSION_LINE, sizeof VERSION_LINE - 1) == sizeof VERSION_LINE - 1
               ? 0
               : 2;
  }
  // A closed pipe must come back from write as EPIPE, a failure for the error trap.
  signal(SIGPIPE, SIG_IGN);
  KeepArguments(argc, argv);
  RunTavrin();
}
