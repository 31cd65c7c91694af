/*
 * Reads a list-view control's table through messages sent to the control's procedure and to its
 * header, with no state of its own beyond the list handle. Rows are list items; columns are
 * display positions that columnOrder maps to the header's control indices, so each column-based
 * query first goes through controlIndexAt. Every query first checks that the list is alive or that
 * the row is in range, and answers empty, -1, 0 or false otherwise. Rectangles are in the list's
 * client coordinates: header items are offset by the header's position, and cell rectangles take
 * their height from the row and their width from the header item.
 */
#include "QtListReader.h"

#include <algorithm>
#include <cstring>

#include "platform/system/WindowSystem.h"

namespace {

constexpr int kFirstTextBuffer = 128;
constexpr int kLargestTextBuffer = 1 << 16;

}  // namespace

// Every read goes through the control's procedure, while setSelected goes through SendMessage on
// the list window.
LRESULT QtListReader::direct(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::CallControlProc(m_list, message, wParam, lParam);
}

bool QtListReader::alive() const {
  // A window that is being destroyed counts as gone, so no query reaches a list that is tearing
  // down.
  return IsWindow(m_list) && !m_list->destroying;
}

HWND QtListReader::header() const {
  if (!alive()) return nullptr;
  HWND h = reinterpret_cast<HWND>(direct(LVM_GETHEADER));
  // The returned handle is checked as a window, so a stale or zero answer yields null.
  return IsWindow(h) ? h : nullptr;
}

int QtListReader::rowCount() const {
  // A negative count is clamped to 0, so loops bounded by rowCount never start.
  return alive() ? std::max(0, static_cast<int>(direct(LVM_GETITEMCOUNT))) : 0;
}

std::vector<int> QtListReader::columnOrder() const {
  HWND h = header();
  if (h == nullptr) return {};
  const int n = static_cast<int>(::CallControlProc(h, HDM_GETITEMCOUNT, 0, 0));
  if (n <= 0) return {};
  std::vector<int> order(static_cast<size_t>(n));
  if (::CallControlProc(h, HDM_GETORDERARRAY, static_cast<WPARAM>(n),
                        reinterpret_cast<LPARAM>(order.data())) == 0) {
    // When the header cannot give its order array, the columns are taken in control order, 0 to
    // n-1.
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  }
  return order;
}

int QtListReader::controlIndexAt(int column) const {
  const std::vector<int> order = columnOrder();
  // Maps a display position to a control index, e.g. with order {2, 0, 1} position 0 is control
  // column 2; out of range gives -1.
  return column >= 0 && column < static_cast<int>(order.size()) ? order[static_cast<size_t>(column)]
                                                                : -1;
}

bool QtListReader::headerItem(int controlIndex, HDITEMA* item, std::string* text) const {
  HWND h = header();
  if (h == nullptr || controlIndex < 0) return false;
  char buffer[kFirstTextBuffer * 2] = {};
  // The format is always read; the text only when the caller wants it.
  item->mask = HDI_FORMAT | (text != nullptr ? HDI_TEXT : 0);
  item->pszText = buffer;
  item->cchTextMax = static_cast<int>(sizeof buffer);
  if (::CallControlProc(h, HDM_GETITEMA, static_cast<WPARAM>(controlIndex),
                        reinterpret_cast<LPARAM>(item)) == 0)
    return false;
  if (text != nullptr) *text = item->pszText != nullptr ? item->pszText : "";
  // pszText points at the local buffer, so it is cleared before the item goes back to the caller.
  item->pszText = nullptr;
  return true;
}

std::string QtListReader::headerText(int column) const {
  HDITEMA item;
  std::string text;
  return headerItem(controlIndexAt(column), &item, &text) ? text : std::string();
}

int QtListReader::headerSortDirection(int column) const {
  HDITEMA item;
  if (!headerItem(controlIndexAt(column), &item, nullptr)) return 0;
  // Ascending is tested first, so a format carrying both flags reads as ascending.
  if ((item.fmt & HDF_SORTUP) != 0) return 1;
  return (item.fmt & HDF_SORTDOWN) != 0 ? -1 : 0;
}

std::string QtListReader::rowTip(int row) const {
  if (row < 0 || row >= rowCount()) return std::string();
  std::string tip(static_cast<size_t>(INFOTIPSIZE), '\0');
  LVINFOTIPQUERY query;
  query.iItem = row;
  query.pszText = tip.data();
  query.cchTextMax = INFOTIPSIZE;
  if (direct(LVM_QUERYINFOTIP, 0, reinterpret_cast<LPARAM>(&query)) == 0) return std::string();
  // The text is cut at its first NUL, as the buffer was filled to INFOTIPSIZE.
  tip.resize(std::strlen(tip.c_str()));
  return tip;
}

std::string QtListReader::cellText(int row, int column) const {
  const int index = controlIndexAt(column);
  if (index < 0 || row < 0 || row >= rowCount()) return std::string();
  // A text that fills the buffer may go on: read again with twice the room.
  for (int size = kFirstTextBuffer; size <= kLargestTextBuffer; size *= 2) {
    std::string buffer(static_cast<size_t>(size), '\0');
    LVITEMA item;
    item.iSubItem = index;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    const int length = static_cast<int>(
        direct(LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    // A length below size - 1 means the text fit: a 200-character text returns 127 at size 128, so
    // it is read again at 256, where 200 < 255 ends the loop; at the largest size whatever came
    // back is kept.
    if (length < size - 1 || size == kLargestTextBuffer) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
  }
  return std::string();
}

bool QtListReader::isSelected(int row) const {
  if (row < 0 || row >= rowCount()) return false;
  return (direct(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

int QtListReader::focusedRow() const {
  // Searching from -1 starts before the first item, and the control answers -1 when no item has
  // the focus.
  return alive() ? static_cast<int>(direct(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED))
                 : -1;
}

std::vector<int> QtListReader::selectedRows() const {
  std::vector<int> rows;
  if (!alive()) return rows;
  const int count = rowCount();
  for (int row = -1;;) {
    const int next = static_cast<int>(
        direct(LVM_GETNEXTITEM, static_cast<WPARAM>(row), static_cast<LPARAM>(LVNI_SELECTED)));
    // Starting at -1 with the selection at 2 and 5, the search gives 2, then 5, then -1, which is
    // not above 5 and ends the loop.
    if (next <= row || next >= count) break;  // also guards against a list that loops
    rows.push_back(next);
    row = next;
  }
  return rows;
}

int QtListReader::selectedCount() const {
  return alive() ? static_cast<int>(direct(LVM_GETSELECTEDCOUNT)) : 0;
}

bool QtListReader::singleSelection() const {
  return alive() && (GetWindowStyle(m_list) & LVS_SINGLESEL) != 0;
}

bool QtListReader::setSelected(int row, bool selected) const {
  if (row < 0 || row >= rowCount()) return false;
  if (selected && singleSelection()) {
    // One row at a time: the others go first, as a click would have it.
    LVITEMA none;
    none.stateMask = LVIS_SELECTED;
    ::SendMessage(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(&none));
  }
  LVITEMA state;
  state.stateMask = LVIS_SELECTED;
  state.state = selected ? LVIS_SELECTED : 0;
  // True when the list accepted the new state for the row.
  return ::SendMessage(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(&state)) != 0;
}

bool QtListReader::headerRect(int column, RECT* rect) const {
  HWND h = header();
  const int index = controlIndexAt(column);
  // A hidden header has no columns to show, so cellRect then keeps the whole row's width.
  if (h == nullptr || index < 0 || (GetWindowStyle(h) & WS_VISIBLE) == 0) return false;
  if (::CallControlProc(h, HDM_GETITEMRECT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(rect)) == 0)
    return false;
  // Header client to list client coordinates.
  rect->left += h->rect.left;
  rect->right += h->rect.left;
  rect->top += h->rect.top;
  rect->bottom += h->rect.top;
  return true;
}

bool QtListReader::cellRect(int row, int column, RECT* rect) const {
  if (row < 0 || row >= rowCount()) return false;
  RECT bounds;
  // LVM_GETITEMRECT takes the kind of rectangle in the left field.
  bounds.left = LVIR_BOUNDS;
  if (direct(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)) == 0)
    return false;
  RECT columnRect;
  if (headerRect(column, &columnRect)) {
    bounds.left = columnRect.left;
    bounds.right = columnRect.right;
  }
  *rect = bounds;
  return true;
}

bool QtListReader::cellAt(POINT point, int* row, int* column) const {
  // Without a header there are no columns, so no point is matched to a cell.
  const int columns = columnCount();
  for (int c = 0; c < columns; ++c) {
    RECT r;
    // The header is tested first, so a point on it answers row -1 even where it covers a row.
    if (headerRect(c, &r) && PtInRect(r, point)) {
      *row = -1;
      *column = c;
      return true;
    }
  }
  LVHITTESTINFO hit;
  hit.pt = point;
  const int item = static_cast<int>(direct(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (item < 0) return false;
  for (int c = 0; c < columns; ++c) {
    RECT r;
    // The column is chosen by x alone, as the hit row already fixes the vertical position.
    if (cellRect(item, c, &r) && point.x >= r.left && point.x < r.right) {
      *row = item;
      *column = c;
      return true;
    }
  }
  return false;
}

std::string QtListReader::shapeSignature() const {
  std::string signature = std::to_string(rowCount());
  HWND h = header();
  const std::vector<int> order = columnOrder();
  for (int index : order) {
    HDITEMA item;
    std::string text;
    if (h == nullptr || !headerItem(index, &item, &text)) continue;
    // E.g. 5 rows and one column with control index 1, format 0 and text "Name" give "5", a
    // separator character, then "1:0:Name".
    signature += '\x1F' + std::to_string(index) + ':' + std::to_string(item.fmt) + ':' + text;
  }
  return signature;
}
