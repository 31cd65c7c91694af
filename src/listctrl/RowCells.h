// The saved cell descriptions of one list item, all in one allocation: a long list holds one
// per row, so each description keeps only the members that were set, and its text beside it.
#pragma once

#include <cstdint>

#include "platform/win/win.h"

class RowCells final {
 public:
  RowCells() = default;
  ~RowCells() { Clear(); }
  RowCells(const RowCells&) = delete;
  RowCells& operator=(const RowCells&) = delete;

  // Slots for column numbers 0 .. SlotCount()-1; each may be empty. Columns past the end read
  // as empty slots.
  int SlotCount() const;
  bool Has(int column) const;

  // The column's saved description with every member it was saved with; members never set
  // are 0. iSubItem is the column and iItem 0 (a row's position is the control's to say). The
  // text is null, the callback marker, or points into this store until its next change.
  // False, with saved untouched, for an empty slot.
  bool Read(int column, LVITEMA* saved) const;

  // Saves a description (as CopyItemDescription keeps it) as the column's, replacing what its
  // slot held; iItem, iSubItem and cchTextMax are not kept. The text is copied, and may point
  // into this store. slotsWanted makes room for that many slots at once.
  void Write(int column, const LVITEMA& saved, int slotsWanted = 0);

  // Saves the descriptions of columns 0 .. count-1 in place of everything held, in one
  // allocation (a row made in one go); a null leaves the column's slot empty.
  void Assign(const LVITEMA* const* saved, int count);

  // An empty slot at column; the slots from column on move up by one.
  void InsertSlot(int column);
  // Drops the slot at column; the slots after it move down by one.
  void EraseSlot(int column);
  void Clear();

  // Bytes of the one allocation, 0 when there is none.
  std::uint32_t Bytes() const { return m_size; }

 private:
  std::uint32_t SlotOffset(int column) const;
  // A new allocation with slotCount slots and the live descriptions, packed, plus extra
  // bytes at the end; the slot `skip` comes out empty. Returns the previous allocation, for
  // the caller to free once nothing points into it.
  unsigned char* Rebuild(std::uint32_t slotCount, int skip, std::uint32_t extra);

  unsigned char* m_data = nullptr;
  std::uint32_t m_size = 0;     // bytes in use, all of the allocation
  std::uint32_t m_garbage = 0;  // bytes of replaced descriptions not yet packed away
};
