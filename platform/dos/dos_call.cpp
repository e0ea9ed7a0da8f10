#include "platform/dos/dos_call.h"

#include "platform/failure.h"

#if defined(__i486__) || defined(__i586__) || defined(__i686__) || defined(__x86_64__)
#error "TAVRIN.EXE is built for the 80386 (-march=i386): later instructions such as CMOV hang it"
#endif

void DosFailed(std::uint16_t errorCode) {
  PlatformFailed(errorCode);
}
