#include "run/driver.h"

// Called by the start-up code in start.S once the segments and the stack are set.
extern "C" [[noreturn]] void DosMain() {
  RunTavrin();
}
