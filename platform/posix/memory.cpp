#include "platform/memory.h"

#include <errno.h>

#include "platform/failure.h"

namespace {

// More than a run ever asks for; untouched pages cost nothing, and a static
// buffer costs the programs the run starts nothing either.
char buffer[1 << 16];

}  // namespace

BufferHandle ReserveContentsBuffer(std::size_t size) {
  if (size > sizeof buffer) PlatformFailed(ENOMEM);
  return reinterpret_cast<BufferHandle>(buffer);
}

char ContentsByte(BufferHandle contents, std::size_t index) {
  return reinterpret_cast<const char*>(contents)[index];
}

void ReleaseContentsBuffer(BufferHandle) {}
