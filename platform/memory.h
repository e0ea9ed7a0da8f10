// Memory for the run. A shortage goes to PlatformFailed.
#pragma once

#include <cstddef>

// A buffer of size bytes that lasts until the program ends; asked for once.
char* ReserveContentsBuffer(std::size_t size);
