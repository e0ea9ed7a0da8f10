#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "platform/posix/posix_shared.h"
#include "run/driver.h"

// The Linux program's own options are read here, and only here; every
// other command line is the DOS program's.
int main(int argc, char** argv) {
  const char* option = argc == 2 ? argv[1] : "";
  // Before anything else: no pause, and no settings file opened or made.
  if (strcmp(option, "--version") == 0) {
    constexpr char VERSION_LINE[] = "tavrin " TAVRIN_VERSION "\n";
    return write(STDOUT_FILENO, VERSION_LINE, sizeof VERSION_LINE - 1) == sizeof VERSION_LINE - 1
               ? 0
               : 2;
  }
  // A closed pipe must come back from write as EPIPE, a failure for the error trap.
  signal(SIGPIPE, SIG_IGN);
  // A Linux user's way to ask for help is the DOS user's "/".
  static char helpTail[] = "/";
  char* asHelp[] = {argv[0], helpTail};
  if (strcmp(option, "--help") == 0 || strcmp(option, "-h") == 0) {
    KeepArguments(2, asHelp);
  } else {
    KeepArguments(argc, argv);
  }
  RunTavrin();
}
