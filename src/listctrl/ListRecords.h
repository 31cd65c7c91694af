// What CListBase keeps per column and per item: saved descriptions that own their texts.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "listctrl/RowCells.h"
#include "platform/win/win.h"

// A copy of a caller's column description that owns its title (desc.pszText points into it).
struct SavedColumn {
  LVCOLUMNA desc;
  std::unique_ptr<char[]> title;
  void SetTitle(const char* text);
};

// A copy of a caller's item description that owns its text. desc.pszText is null, the
// callback marker (never owned) or the owned text.
struct SavedItem {
  LVITEMA desc;
  std::unique_ptr<char[]> text;
};

// A text to show: LVIF_TEXT with a text that is neither null nor the callback marker.
inline bool HasRealText(const LVITEMA& desc) {
  return (desc.mask & LVIF_TEXT) != 0 && desc.pszText != nullptr &&
         desc.pszText != LPSTR_TEXTCALLBACKA;
}

struct COLUMN_DATA {
  bool m_bCanHide = false;
  bool m_bVisible = true;
  int m_nHiddenWidth = 0;
  int m_nLogicalOrder = 0;
  std::unique_ptr<SavedColumn> m_pSavedColumn;
};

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

// Copies at most capacity-1 bytes of text into buf, never splitting a UTF-8 sequence, and
// terminates it. Returns the bytes copied; nothing is written when buf is null or capacity < 1.
int CopyTextTruncated(const char* text, char* buf, int capacity);
