/*
 * Reads the layout block's little-endian fields and its sort state, checked against a column
 * count.
 */
#include "listctrl/SavedLayoutBlock.h"

#include <cstdlib>
#include <cstring>

std::int32_t ReadLayoutInt32(const BYTE* p) {
  const std::uint32_t v =
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  std::int32_t out;
  // Copying the bits gives the signed value without a narrowing conversion: bytes FF FF FF FF give
  // -1.
  std::memcpy(&out, &v, sizeof out);
  return out;
}

std::optional<int> SavedSortState(const BYTE* block, std::size_t size, int columnCount) {
  if (columnCount <= 0 || block == nullptr ||
      size != 8 + 9 * static_cast<std::size_t>(columnCount) ||
      ReadLayoutInt32(block) != columnCount)
    return std::nullopt;
  // With 3 columns (a 35-byte block) a state from -3 to 3 passes; 4 or -4 gives none.
  const std::int32_t sortState = ReadLayoutInt32(block + 4);
  // Compared as 64-bit so that the most negative value cannot overflow.
  if (std::llabs(static_cast<long long>(sortState)) > columnCount) return std::nullopt;
  return sortState;
}
