/*
 * Hands the error number to PlatformFailed unchanged, whatever its value.
 */
#include "platform/dos86/dos_call.h"

#include "platform/failure.h"

void DosFailed(std::uint16_t errorCode) {
  PlatformFailed(errorCode);
}
