#include "platform/memory.h"

#include <errno.h>

#include "platform/failure.h"

char* ReserveContentsBuffer(std::size_t size) {
  // More than a run ever asks for; untouched pages cost nothing.
  static char buffer[1 << 16];
  if (size > sizeof buffer) {
    PlatformFailed(ENOMEM);
    return nullptr;
  }
  return buffer;
}

// A static buffer costs the programs the run starts nothing.
void ReleaseContentsBuffer() {}
