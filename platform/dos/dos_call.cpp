#include "platform/dos/dos_call.h"

#include "platform/failure.h"

// Declared noreturn for the assembly routines, so PlatformFailed must not return here.
void DosFailed(std::uint16_t errorCode) {
  PlatformFailed(errorCode);
}
