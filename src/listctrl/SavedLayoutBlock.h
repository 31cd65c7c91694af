// The saved column layout as the profile holds it: 8 bytes (the column count and the sort
// state, little-endian) and 9 bytes per column (visible, width, logical order). Read here
// without a list, for those who need only its sort order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/win/basic_types.h"

// A little-endian 32-bit signed value at p.
std::int32_t ReadLayoutInt32(const BYTE* p);

// The sort state that a block for columnCount columns sets: none when the block is not one
// for that many columns (then the list keeps its own), or when its state names no column.
std::optional<int> SavedSortState(const BYTE* block, std::size_t size, int columnCount);
