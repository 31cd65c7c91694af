// The items of a list-view control: per item its state, data, indent and one cell per control
// column (text or the callback marker, image). Cells are indexed by control column index, so
// inserting or deleting a column shifts every item's cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/win.h"

// A cell's own text: one allocation when it has one, none when it is empty (as are the cells
// of columns whose texts the parent gives).
class CellText final {
 public:
  CellText() = default;
  CellText(const CellText& other) { *this = other.c_str(); }
  CellText(CellText&&) noexcept = default;
  CellText& operator=(const CellText& other);
  CellText& operator=(CellText&&) noexcept = default;
  // Copies text; an empty or null text keeps nothing.
  CellText& operator=(const char* text);

  const char* c_str() const { return m_text ? m_text.get() : ""; }
  bool empty() const { return !m_text; }
  void clear() { m_text.reset(); }

 private:
  std::unique_ptr<char[]> m_text;
};

struct ListCell {
  CellText text;
  int image = 0;
  bool callback = false;  // the text is asked of the parent (LVN_GETDISPINFOA)
};

// The cells of columns 1 and up, exactly as many as have been made: a long list holds one
// array per row.
class ListCells final {
 public:
  int size() const { return static_cast<int>(m_count); }
  bool empty() const { return m_count == 0; }
  ListCell& operator[](int i) { return m_cells[static_cast<std::size_t>(i)]; }
  const ListCell& operator[](int i) const { return m_cells[static_cast<std::size_t>(i)]; }
  // Grows with empty cells or drops cells from the end.
  void resize(int count);
  // An empty cell before index at (at most size()).
  void insert(int at);
  void erase(int at);

 private:
  std::unique_ptr<ListCell[]> m_cells;
  std::uint32_t m_count = 0;
};

struct ListRow {
  ListCell first;  // column 0, the item's label
  ListCells rest;  // columns 1.., made when first set
  LPARAM lParam = 0;
  UINT state = 0;  // LVIS_* bits
  int indent = 0;
  bool anchor = false;  // where a Shift selection range starts

  // Null when the cell was never made (it reads as an empty text).
  const ListCell* Cell(int column) const;
  ListCell& CellForWrite(int column);
  // Makes the cells of every column up to columns - 1 at once, so that cells set one by one
  // do not regrow the array.
  void MakeCells(int columns);
};

// Rows live in blocks of at most kBlockMax pointers, so inserting or erasing in the middle of
// a long list moves one block's pointers and renumbers the blocks, not every row; finding a
// row by index is a binary search over the blocks.
class ListItemStore final {
 public:
  ListItemStore() = default;
  ListItemStore(const ListItemStore&) = delete;
  ListItemStore& operator=(const ListItemStore&) = delete;

  int Count() const { return m_count; }
  bool Has(int item) const { return item >= 0 && item < Count(); }
  // A row's selection bit changes through SetState only, which keeps the selected count.
  ListRow& Row(int item) { return *Locate(item); }
  const ListRow& Row(int item) const { return *Locate(item); }
  void SetState(int item, UINT state);
  // Rows with LVIS_SELECTED, kept as they change: the commands ask for it every time the
  // window goes idle, which must not cost a walk over every row.
  int SelectedCount() const { return m_selected; }

  // Inserts before index (clamped to the end); returns the index taken.
  int Insert(int index, ListRow row);
  void Erase(int item);
  void Clear();
  void Resize(int count);

  void InsertColumn(int column);
  void DeleteColumn(int column);

  // Stable merge sort of the items by the caller's comparison of their data. When every item
  // but the last is already in order, the last is placed by binary search (the same result
  // for a consistent comparison). An inconsistent comparison still yields every item once.
  // False, with the items untouched, when the comparison changed the store while it ran.
  bool Sort(PFNLVCOMPARE compare, LPARAM data);
  // Inserts rows into items that are in the comparison's order, where a stable Sort of the
  // items with the rows appended would put them; a search per row from where the one before
  // it went, and one pass over the blocks when that moves fewer pointers than inserting one
  // by one. Returns each row's index, in the order given. A comparison that changes the
  // store while it runs gets the rows appended in the order given instead.
  std::vector<int> InsertSorted(std::vector<ListRow> rows, PFNLVCOMPARE compare, LPARAM data);

  // Changes whenever items are inserted or removed; lets callers notice re-entrant changes.
  unsigned Generation() const { return m_generation; }
  // Calls f(row) for every row in order, block by block: a walk over a long list without a
  // search per row.
  template <class F>
  void ForEach(F&& f) const {
    for (const Block& block : m_blocks)
      for (const std::unique_ptr<ListRow>& row : block) f(static_cast<const ListRow&>(*row));
  }

 private:
  static constexpr std::size_t kBlockMax = 512;
  using Block = std::vector<std::unique_ptr<ListRow>>;

  // The block holding item (which must exist).
  std::size_t BlockOf(int item) const;
  ListRow* Locate(int item) const;
  // Start indexes of the blocks from block on, after a block's size changed.
  void RenumberFrom(std::size_t block);
  // Every row, in order, taken out of the blocks.
  std::vector<std::unique_ptr<ListRow>> TakeAll();
  // Blocks made anew from rows in order, each half full so inserts have room.
  void Rebuild(std::vector<std::unique_ptr<ListRow>> rows);

  std::vector<Block> m_blocks;
  std::vector<int> m_blockStart;  // index of each block's first row
  int m_count = 0;
  int m_selected = 0;
  unsigned m_generation = 0;
};
