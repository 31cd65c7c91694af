// Reads a list-view control as a table for assistive technology, only through the control's
// own messages, sent straight to its procedure: item count, item texts and states, the next
// selected or focused item, rectangles, and the header's items, order and formats. Table
// columns are the header's items in display order; a column is named by its display position.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win.h"

class QtListReader final {
 public:
  explicit QtListReader(HWND list) : m_list(list) {}

  bool alive() const;
  HWND header() const;
  int rowCount() const;
  // Control column index of each display position, left to right.
  std::vector<int> columnOrder() const;
  int columnCount() const { return static_cast<int>(columnOrder().size()); }
  // -1 when the position is not a column.
  int controlIndexAt(int column) const;

  std::string headerText(int column) const;
  // +1 sorted ascending, -1 descending, 0 not the sort column.
  int headerSortDirection(int column) const;
  std::string cellText(int row, int column) const;
  // What the list's parent tells of a row as its tip (LVM_QUERYINFOTIP); empty for none.
  std::string rowTip(int row) const;

  bool isSelected(int row) const;
  int focusedRow() const;  // -1 when none
  std::vector<int> selectedRows() const;
  int selectedCount() const;
  bool singleSelection() const;
  // Sets or clears a row's selection as a user would, through the list window.
  bool setSelected(int row, bool selected) const;

  // In the list's client coordinates; false when there is nothing to show.
  bool cellRect(int row, int column, RECT* rect) const;
  bool headerRect(int column, RECT* rect) const;
  // Cell under a client point: row -1 for the header; false when none.
  bool cellAt(POINT point, int* row, int* column) const;

  // A cheap summary of what the table shows apart from the cells' texts: the row count and
  // the header's items (order, texts, formats). Equal signatures, same table shape.
  std::string shapeSignature() const;

 private:
  LRESULT direct(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool headerItem(int controlIndex, HDITEMA* item, std::string* text) const;

  HWND m_list;
};
