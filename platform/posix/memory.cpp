#include "platform/memory.h"

#include <errno.h>
#include <stdlib.h>

#include "platform/failure.h"

char* ReserveContentsBuffer(std::size_t size) {
  // Never freed: the buffer lasts until the program ends.
  char* buffer = static_cast<char*>(malloc(size == 0 ? 1 : size));
  if (buffer == nullptr) PlatformFailed(ENOMEM);
  return buffer;
}
