// The few library functions the compiler calls on its own in freestanding code.
#include <cstddef>

extern "C" {

// Copies from the lowest byte upwards; memmove relies on this order.
void* memcpy(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  while (count-- > 0) *to++ = *from++;
  return destination;
}

void* memmove(void* destination, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  // With overlapping ranges, a move from offset 2 to 0 must go upwards and one from 0 to 2
  // downwards, or source bytes are overwritten before they are read.
  if (to < from) return memcpy(destination, source, count);
  while (count-- > 0) to[count] = from[count];
  return destination;
}

// Only the low byte of value is stored: 0x141 fills with 0x41.
void* memset(void* destination, int value, std::size_t count) {
  auto* to = static_cast<unsigned char*>(destination);
  while (count-- > 0) *to++ = static_cast<unsigned char>(value);
  return destination;
}

// Bytes compare unsigned, so 0x80 ranks above 0x7F; a count of 0 gives equal.
int memcmp(const void* left, const void* right, std::size_t count) {
  const auto* a = static_cast<const unsigned char*>(left);
  const auto* b = static_cast<const unsigned char*>(right);
  for (; count > 0; --count, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
  }
  return 0;
}

void* memchr(const void* source, int value, std::size_t count) {
  const auto* at = static_cast<const unsigned char*>(source);
  for (; count > 0; --count, ++at) {
    // The cast lets a negative value match: -1 finds 0xFF.
    if (*at == static_cast<unsigned char>(value)) return const_cast<unsigned char*>(at);
  }
  return nullptr;
}

}  // extern "C"
