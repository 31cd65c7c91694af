// Copying a text into a caller's fixed buffer (a message's buffer and its size): as much as
// fits, never splitting a UTF-8 character, always terminated.
#pragma once

#include <cstddef>

// Copies as much of src as fits in capacity - 1 bytes, ending on a character boundary, and
// terminates it. Returns the bytes copied; nothing happens without a buffer. src and dest may
// overlap; a null src is empty.
int CopyTextToBuffer(char* dest, int capacity, const char* src);
// The same for a text of known length, which may hold NULs (copied as they are).
int CopyTextToBuffer(char* dest, std::size_t capacity, const char* src, std::size_t length);
