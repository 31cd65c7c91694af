/*
 * Copies text into a fixed caller buffer. The cut is moved back to a UTF-8 character boundary, and
 * a NUL is always written when there is room for it.
 */
#include "text/TextCopy.h"

#include <cstring>
#include <string_view>

#include "text/Utf8.h"

int CopyTextToBuffer(char* dest, int capacity, const char* src) {
  if (dest == nullptr || capacity <= 0) return 0;
  const std::size_t length = src != nullptr ? std::strlen(src) : 0;
  return CopyTextToBuffer(dest, static_cast<std::size_t>(capacity), src, length);
}

int CopyTextToBuffer(char* dest, std::size_t capacity, const char* src, std::size_t length) {
  if (dest == nullptr || capacity == 0) return 0;
  const std::size_t n =
      src != nullptr ? utf8::PrefixLength(std::string_view(src, length), capacity - 1) : 0;
  if (n > 0 && dest != src) std::memmove(dest, src, n);
  dest[n] = '\0';
  return static_cast<int>(n);
}
