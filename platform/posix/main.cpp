#include <signal.h>

#include "platform/posix/arguments.h"
#include "run/driver.h"

int main(int argc, char** argv) {
  // A closed pipe must come back from write as EPIPE, a failure for the error trap.
  signal(SIGPIPE, SIG_IGN);
  KeepArguments(argc, argv);
  RunTavrin();
}
