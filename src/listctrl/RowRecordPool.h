// The item store: every item's record, which the control holds as the item's data. A record
// keeps the caller's item data and every cell of the row, hidden columns included.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "listctrl/RowCells.h"
#include "platform/win/win.h"

struct ROW_RECORD {
  LPARAM m_lCallerData = 0;
  // Saved item descriptions by column number; a slot may be empty and the slots fewer than
  // the columns.
  RowCells m_cells;
};

// Owns every item's ROW_RECORD. An item's record is released here and nowhere else, when the
// item is deleted through the extension; records of items that the control dropped without
// being asked go when the pool is emptied or destroyed.
class RowRecordPool final {
 public:
  RowRecordPool() = default;
  ~RowRecordPool();
  RowRecordPool(const RowRecordPool&) = delete;
  RowRecordPool& operator=(const RowRecordPool&) = delete;

  ROW_RECORD* Make(LPARAM callerData);
  void Release(ROW_RECORD* record);
  // Releases every record: only when no item can refer to one any more.
  void ReleaseAll();
  std::size_t LiveCount() const { return m_live; }

 private:
  // Records live in slabs: no allocation of their own, and their addresses never change.
  static constexpr std::size_t kSlabSize = 1024;
  std::vector<std::unique_ptr<ROW_RECORD[]>> m_slabs;
  std::size_t m_nextInSlab = kSlabSize;
  std::vector<ROW_RECORD*> m_free;
  std::size_t m_live = 0;
};
