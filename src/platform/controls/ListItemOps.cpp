/*
 * Item operations on the rows in m_state.items. State changes go through SetState, which sends
 * LVN_ITEMCHANGED per change; it clears the previous focused item when focusing another, and under
 * LVS_SINGLESEL it also clears the other selected items. Notifications let the parent change the
 * items, so the code snapshots items.Generation() before notifying and skips or stops follow-up
 * work once it has moved. Inserts and deletes shift m_state.hotItem so it keeps naming the same
 * item; the anchor is a flag on a row, so it moves with the row.
 */
#include "ListItemOps.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "text/TextCopy.h"

namespace {

constexpr UINT kSelectionBits = LVIS_SELECTED | LVIS_FOCUSED;
constexpr int kTextBuffer = 260;

// Compares exactly n characters case-insensitively; callers check that both strings are at least n
// long. The unsigned char cast keeps std::tolower defined for bytes above 127.
bool EqualsNoCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// The callback marker sets the flag and stores no text; a null pointer clears both the text and
// the flag.
void ListItemOps::AssignText(ListCell& cell, LPCSTR text) {
  cell.callback = text == LPSTR_TEXTCALLBACKA;
  if (cell.callback || text == nullptr)
    cell.text.clear();
  else
    cell.text = text;
}

// Binary search for the first row that sorts after text, so equal texts go after the existing
// ones. Example: with ascending rows "a", "c", "c", "e" and text "c", it returns 3. The comparison
// is strcmp on stored text, so it is case-sensitive and callback rows count as empty.
int ListItemOps::SortedPosition(const char* text) const {
  bool descending = (m_state.Style() & LVS_SORTDESCENDING) != 0;
  int lo = 0;
  int hi = m_state.items.Count();
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    int c = std::strcmp(text, m_state.items.Row(mid).first.text.c_str());
    if (descending ? c > 0 : c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// Example: state LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(2) with a full mask yields a selection bit
// of LVIS_SELECTED and a row state holding only image 2. With check boxes, a row given no state
// image gets image 1, the one ToggleCheck swaps with 2.
ListRow ListItemOps::RowOf(const LVITEMA& in, UINT* selectionBits, UINT* selectionMask) const {
  ListRow row;
  if (in.mask & LVIF_TEXT) AssignText(row.first, in.pszText);
  if (in.mask & LVIF_IMAGE) row.first.image = in.iImage;
  if (in.mask & LVIF_INDENT) row.indent = in.iIndent;
  if (in.mask & LVIF_PARAM) row.lParam = in.lParam;
  const UINT state = (in.mask & LVIF_STATE) ? in.state & in.stateMask : 0;
  // Selection and focus involve other items: they are set once the item is in place.
  *selectionBits = state & kSelectionBits;
  *selectionMask = (in.mask & LVIF_STATE) ? in.stateMask & kSelectionBits : 0;
  row.state = state & ~kSelectionBits;
  if ((m_state.exStyle & LVS_EX_CHECKBOXES) && (row.state & LVIS_STATEIMAGEMASK) == 0)
    row.state |= INDEXTOSTATEIMAGEMASK(1);
  return row;
}

LRESULT ListItemOps::Insert(const LVITEMA* in) {
  if (in == nullptr || in->iItem < 0 || (m_state.Style() & LVS_OWNERDATA)) return -1;
  UINT selection = 0;
  UINT selectionMask = 0;
  ListRow row = RowOf(*in, &selection, &selectionMask);
  // Sorted styles ignore iItem; the index returned by items.Insert is the one used from here on.
  int index = in->iItem;
  if (m_state.Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
    index = SortedPosition(row.first.text.c_str());
  // Read before the row is moved out.
  LPARAM lParam = row.lParam;
  index = m_state.items.Insert(index, std::move(row));
  if (m_state.hotItem >= index) ++m_state.hotItem;
  m_layout.Sync();
  m_layout.InvalidateFrom(index);
  unsigned generation = m_state.items.Generation();
  m_notifier.ListView(LVN_INSERTITEM, index, 0, lParam);
  // Selection and focus are applied only if the parent left the items alone while told of the
  // insert.
  if (selection != 0 && generation == m_state.items.Generation())
    SetState(index, selection, selectionMask);
  return index;
}

LRESULT ListItemOps::InsertMany(const LVINSERTITEMSA* in) {
  if (in == nullptr || in->count < 0 || (in->count > 0 && in->items == nullptr) ||
      (in->textsPerItem > 0 && in->texts == nullptr) || (m_state.Style() & LVS_OWNERDATA))
    return -1;
  const bool byText = (m_state.Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) != 0;
  // Without a comparison the items go where their indexes say, in turn: in one go when each
  // goes to the end.
  bool appended = in->pfnCompare == nullptr;
  for (int i = 0; i < in->count && in->pfnCompare == nullptr; ++i) {
    if (in->items[i].iItem < 0) return -1;
    // Item i goes to the end if its iItem is at least the count plus the i items before it. With 5
    // items, iItem 5, 6, 7 append; 5, 5 does not, since the second 5 is below 6.
    if (in->items[i].iItem < m_state.items.Count() + i) appended = false;
  }
  // Texts fill columns 1 onward and are clamped to the columns there are, while the stride through
  // texts stays textsPerItem: with 3 per item, item 2 reads from texts[6] onward.
  const int texts = std::max(0, std::min(in->textsPerItem, m_state.ColumnCount() - 1));
  auto setTexts = [&](ListRow& row, int i) {
    if (in->textsPerItem <= 0) return;
    // As LVM_SETITEMTEXTA makes them: every column's cell at once.
    row.MakeCells(m_state.ColumnCount());
    for (int k = 0; k < texts; ++k) {
      const LPCSTR text = in->texts[static_cast<std::size_t>(i * in->textsPerItem + k)];
      if (text != nullptr) AssignText(row.CellForWrite(k + 1), text);
    }
  };
  if (byText || (in->pfnCompare == nullptr && !appended)) {
    // One at a time, as that many LVM_INSERTITEMA and LVM_SETITEMTEXTA would.
    for (int i = 0; i < in->count; ++i) {
      const unsigned generation = m_state.items.Generation();
      const auto index = static_cast<int>(Insert(&in->items[i]));
      // The parent, told of the item, may have changed the items: the index may be another's.
      if (index >= 0 && m_state.items.Generation() == generation + 1) {
        setTexts(m_state.items.Row(index), i);
        m_layout.InvalidateItem(index);
      }
    }
    return in->count;
  }

  std::vector<ListRow> rows;
  std::vector<UINT> selection(static_cast<std::size_t>(in->count));
  std::vector<UINT> selectionMask(static_cast<std::size_t>(in->count));
  rows.reserve(static_cast<std::size_t>(in->count));
  for (int i = 0; i < in->count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    rows.push_back(RowOf(in->items[i], &selection[n], &selectionMask[n]));
    setTexts(rows.back(), i);
  }
  const std::vector<int> placed =
      m_state.items.InsertSorted(std::move(rows), in->pfnCompare, in->lParamSort);
  // In the order of their places, each moves the hot item as an insert at its place would.
  std::vector<std::size_t> byPlace(placed.size());
  for (std::size_t i = 0; i < byPlace.size(); ++i) byPlace[i] = i;
  std::sort(byPlace.begin(), byPlace.end(),
            [&](std::size_t a, std::size_t b) { return placed[a] < placed[b]; });
  // Example: with the hot item on 3 and places 1 and 5, place 1 moves it to 4, and place 5 is then
  // past it.
  for (std::size_t i : byPlace)
    if (m_state.hotItem >= placed[i]) ++m_state.hotItem;
  m_layout.Sync();
  if (!byPlace.empty()) m_layout.InvalidateFrom(placed[byPlace[0]]);
  const unsigned generation = m_state.items.Generation();
  // Notifications go out in place order and stop as soon as the parent changes the items.
  for (std::size_t i : byPlace) {
    if (generation != m_state.items.Generation()) break;
    m_notifier.ListView(LVN_INSERTITEM, placed[i], 0, m_state.items.Row(placed[i]).lParam);
    if (selection[i] != 0 && generation == m_state.items.Generation())
      SetState(placed[i], selection[i], selectionMask[i]);
  }
  return in->count;
}

// A sub-item takes only text and image and sends no notification. For column 0 the state is set
// last, so any LVN_ITEMCHANGED it sends already sees the new text, image and lParam. Column 0 is
// accepted even when the list has no columns.
LRESULT ListItemOps::Set(const LVITEMA* in) {
  if (in == nullptr || !m_state.items.Has(in->iItem)) return FALSE;
  int column = in->iSubItem;
  if (column < 0 || (column > 0 && column >= m_state.ColumnCount())) return FALSE;
  ListRow& row = m_state.items.Row(in->iItem);
  if (column > 0) {
    row.MakeCells(m_state.ColumnCount());
    ListCell& cell = row.CellForWrite(column);
    if (in->mask & LVIF_TEXT) AssignText(cell, in->pszText);
    if (in->mask & LVIF_IMAGE) cell.image = in->iImage;
    m_layout.InvalidateCell(in->iItem, column);
    return TRUE;
  }
  if (in->mask & LVIF_TEXT) AssignText(row.first, in->pszText);
  if (in->mask & LVIF_IMAGE) row.first.image = in->iImage;
  if (in->mask & LVIF_INDENT) row.indent = in->iIndent;
  if (in->mask & LVIF_PARAM) row.lParam = in->lParam;
  m_layout.InvalidateItem(in->iItem);
  if (in->mask & LVIF_STATE) SetState(in->iItem, in->state, in->stateMask);
  return TRUE;
}

// Items with no cell for the column report image 0. The text is asked for only when the caller
// gave a real buffer. For owner data or a callback cell, a nonempty text returned from elsewhere
// is handed back as a pointer; any other text is copied into the buffer unless it is already
// there.
LRESULT ListItemOps::Get(LVITEMA* io) {
  if (io == nullptr || !m_state.items.Has(io->iItem)) return FALSE;
  int column = io->iSubItem;
  if (column < 0 || (column > 0 && column >= m_state.ColumnCount())) return FALSE;
  const ListRow& row = m_state.items.Row(io->iItem);
  const ListCell* cell = row.Cell(column);
  if (io->mask & LVIF_IMAGE) io->iImage = cell != nullptr ? cell->image : 0;
  if (io->mask & LVIF_INDENT) io->iIndent = column == 0 ? row.indent : 0;
  if (io->mask & LVIF_PARAM) io->lParam = row.lParam;
  if (io->mask & LVIF_STATE) io->state = row.state & io->stateMask;
  if ((io->mask & LVIF_TEXT) && io->pszText != nullptr && io->pszText != LPSTR_TEXTCALLBACKA &&
      io->cchTextMax > 0) {
    bool fromParent = (m_state.Style() & LVS_OWNERDATA) || (cell != nullptr && cell->callback);
    const char* text = m_notifier.CellText(io->iItem, column, io->pszText, io->cchTextMax);
    // A parent that answers with a text of its own hands the reader its pointer.
    if (fromParent && text != io->pszText && text[0] != '\0')
      io->pszText = const_cast<LPSTR>(text);
    else if (text != io->pszText)
      CopyTextToBuffer(io->pszText, io->cchTextMax, text);
  }
  return TRUE;
}

LRESULT ListItemOps::SetText(int item, const LVITEMA* in) {
  if (in == nullptr || !m_state.items.Has(item)) return FALSE;
  int column = in->iSubItem;
  if (column < 0 || (column > 0 && column >= m_state.ColumnCount())) return FALSE;
  ListRow& row = m_state.items.Row(item);
  // Cells set one by one get every column's cell at once, not an array regrown per cell.
  row.MakeCells(m_state.ColumnCount());
  AssignText(row.CellForWrite(column), in->pszText);
  m_layout.InvalidateCell(item, column);
  return TRUE;
}

// The buffer is emptied first, so every failure after that leaves an empty string. The result is
// the text's length in the buffer.
LRESULT ListItemOps::GetText(int item, LVITEMA* io) {
  if (io == nullptr || io->pszText == nullptr || io->cchTextMax <= 0) return 0;
  io->pszText[0] = '\0';
  int column = io->iSubItem;
  if (!m_state.items.Has(item) || column < 0 || (column > 0 && column >= m_state.ColumnCount()))
    return 0;
  const char* text = m_notifier.CellText(item, column, io->pszText, io->cchTextMax);
  if (text == io->pszText) return static_cast<LRESULT>(std::strlen(io->pszText));
  return CopyTextToBuffer(io->pszText, io->cchTextMax, text);
}

// The parent is told while the row still exists, so it can read it; the delete is dropped if the
// parent changed the items meanwhile.
LRESULT ListItemOps::Delete(int item) {
  if (!m_state.items.Has(item)) return FALSE;
  unsigned generation = m_state.items.Generation();
  m_notifier.ListView(LVN_DELETEITEM, item, 0, m_state.items.Row(item).lParam);
  // The parent changed the items while it was told: this index may name another item now.
  if (generation != m_state.items.Generation() || !m_state.items.Has(item)) return FALSE;
  m_state.items.Erase(item);
  if (m_state.hotItem == item)
    m_state.hotItem = -1;
  else if (m_state.hotItem > item)
    --m_state.hotItem;
  m_layout.Sync();
  m_layout.InvalidateFrom(item);
  return TRUE;
}

LRESULT ListItemOps::DeleteAll() {
  // Per-item LVN_DELETEITEM goes out only when the parent answers 0 to LVN_DELETEALLITEMS. It runs
  // from the last item down and checks each index, since the parent may shrink the list. The items
  // are cleared either way.
  if (m_state.items.Count() > 0 && m_notifier.ListView(LVN_DELETEALLITEMS, -1) == 0) {
    for (int i = m_state.items.Count() - 1; i >= 0; --i) {
      if (m_state.items.Has(i))
        m_notifier.ListView(LVN_DELETEITEM, i, 0, m_state.items.Row(i).lParam);
    }
  }
  m_state.items.Clear();
  m_state.hotItem = -1;
  ::SetScrollPos(m_state.hwnd, SB_VERT, 0);
  m_layout.Sync();
  m_layout.InvalidateItems();
  return TRUE;
}

// LVFI_PARAM wins over the text flags. LVFI_PARTIAL is a case-insensitive prefix match, so "Ap"
// matches "apple"; LVFI_STRING needs the whole text.
bool ListItemOps::Matches(int item, const LVFINDINFOA& info) {
  if (info.flags & LVFI_PARAM) return m_state.items.Row(item).lParam == info.lParam;
  if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || info.psz == nullptr) return false;
  char buffer[kTextBuffer];
  const char* text = m_notifier.CellText(item, 0, buffer, kTextBuffer);
  size_t wanted = std::strlen(info.psz);
  size_t have = std::strlen(text);
  if (info.flags & LVFI_PARTIAL) return have >= wanted && EqualsNoCase(text, info.psz, wanted);
  return have == wanted && EqualsNoCase(text, info.psz, wanted);
}

// Example: start 3 with 6 items checks 4 and 5, then, with LVFI_WRAP, 0 to 3, start included.
// Start -1 searches from 0.
LRESULT ListItemOps::Find(int start, const LVFINDINFOA* info) {
  if (info == nullptr) return -1;
  int begin = std::max(0, start + 1);
  for (int i = begin; i < m_state.items.Count(); ++i)
    if (Matches(i, *info)) return i;
  if (info->flags & LVFI_WRAP) {
    for (int i = 0; i < begin && i < m_state.items.Count(); ++i)
      if (Matches(i, *info)) return i;
  }
  return -1;
}

// Focus, selection and the anchor live in each row and move with it; the hot item is an index, so
// it is dropped.
LRESULT ListItemOps::Sort(LPARAM data, PFNLVCOMPARE compare) {
  if (compare == nullptr || (m_state.Style() & LVS_OWNERDATA)) return FALSE;
  bool sorted = m_state.items.Sort(compare, data);
  m_state.hotItem = -1;
  m_layout.InvalidateItems();
  return sorted ? TRUE : FALSE;
}

// Without LVS_OWNERDATA this does nothing and still succeeds.
LRESULT ListItemOps::SetCount(int count) {
  if ((m_state.Style() & LVS_OWNERDATA) == 0) return TRUE;
  m_state.items.Resize(count);
  m_state.hotItem = -1;
  m_layout.Sync();
  m_layout.InvalidateItems();
  return TRUE;
}

// With neither flag, wanted is 0 and every item matches, so the result is start + 1 when that item
// exists.
int ListItemOps::Next(int start, UINT flags) const {
  UINT wanted = 0;
  if (flags & LVNI_SELECTED) wanted |= LVIS_SELECTED;
  if (flags & LVNI_FOCUSED) wanted |= LVIS_FOCUSED;
  for (int i = std::max(0, start + 1); i < m_state.items.Count(); ++i)
    if ((m_state.items.Row(i).state & wanted) == wanted) return i;
  return -1;
}

int ListItemOps::SelectedCount() const {
  return m_state.items.SelectedCount();
}

// Item -1 applies the change to every item, but turning focus on for all is refused, as is
// selecting all under LVS_SINGLESEL. Rows are written directly rather than through SetState, so
// only one LVN_ITEMCHANGED, with item -1, goes out, and only if a row changed.
LRESULT ListItemOps::SetStateMessage(int item, const LVITEMA* in) {
  if (in == nullptr) return FALSE;
  if (item != -1) return SetState(item, in->state, in->stateMask) ? TRUE : FALSE;
  UINT set = in->state & in->stateMask;
  if (set & LVIS_FOCUSED) return FALSE;
  if ((set & LVIS_SELECTED) && (m_state.Style() & LVS_SINGLESEL)) return FALSE;
  bool changed = false;
  for (int i = 0; i < m_state.items.Count(); ++i) {
    ListRow& row = m_state.items.Row(i);
    UINT next = (row.state & ~in->stateMask) | set;
    if (next == row.state) continue;
    m_state.items.SetState(i, next);
    changed = true;
    m_layout.InvalidateItem(i);
  }
  if (changed) m_notifier.ListView(LVN_ITEMCHANGED, -1, 0, 0, set, 0, LVIF_STATE);
  return TRUE;
}

// Turning on focus first clears it from the other item. Under LVS_SINGLESEL, turning on selection
// first clears the other selected items. Each of those sends its own LVN_ITEMCHANGED before this
// one, so the item is checked and its row fetched again afterwards, as the parent may have changed
// the items. Returns false only for a missing item; no change still returns true.
bool ListItemOps::SetState(int item, UINT state, UINT mask) {
  if (!m_state.items.Has(item)) return false;
  UINT turnsOn = state & mask & ~m_state.items.Row(item).state;
  if (turnsOn & LVIS_FOCUSED) {
    int focused = FocusedItem();
    if (focused >= 0 && focused != item) SetState(focused, 0, LVIS_FOCUSED);
  }
  if ((turnsOn & LVIS_SELECTED) && (m_state.Style() & LVS_SINGLESEL)) {
    for (int i = Next(-1, LVNI_SELECTED); i >= 0; i = Next(i, LVNI_SELECTED))
      if (i != item) SetState(i, 0, LVIS_SELECTED);
  }
  if (!m_state.items.Has(item)) return false;
  ListRow& row = m_state.items.Row(item);
  UINT old = row.state;
  UINT next = (old & ~mask) | (state & mask);
  if (next == old) return true;
  m_state.items.SetState(item, next);
  m_layout.InvalidateItem(item);
  m_notifier.ListView(LVN_ITEMCHANGED, item, 0, row.lParam, next, old, LVIF_STATE);
  return true;
}

int ListItemOps::FocusedItem() const {
  return Next(-1, LVNI_FOCUSED);
}

int ListItemOps::AnchorItem() const {
  for (int i = 0; i < m_state.items.Count(); ++i)
    if (m_state.items.Row(i).anchor) return i;
  return -1;
}

// An index that names no item just clears the anchor.
void ListItemOps::SetAnchor(int item) {
  int old = AnchorItem();
  if (old >= 0) m_state.items.Row(old).anchor = false;
  if (m_state.items.Has(item)) m_state.items.Row(item).anchor = true;
}

void ListItemOps::SelectOnly(int item) {
  for (int i = Next(-1, LVNI_SELECTED); i >= 0; i = Next(i, LVNI_SELECTED))
    if (i != item) SetState(i, 0, LVIS_SELECTED);
  SetState(item, LVIS_SELECTED, LVIS_SELECTED);
}

// Inclusive either way round: 5, 2 selects 2 to 5. keepOthers leaves the rest as they are instead
// of deselecting them.
void ListItemOps::SelectRange(int from, int to, bool keepOthers) {
  int lo = std::min(from, to);
  int hi = std::max(from, to);
  for (int i = 0; i < m_state.items.Count(); ++i) {
    if (i >= lo && i <= hi)
      SetState(i, LVIS_SELECTED, LVIS_SELECTED);
    else if (!keepOthers)
      SetState(i, 0, LVIS_SELECTED);
  }
}

void ListItemOps::DeselectAll() {
  for (int i = Next(-1, LVNI_SELECTED); i >= 0; i = Next(i, LVNI_SELECTED))
    SetState(i, 0, LVIS_SELECTED);
}

// The state image index is in bits 12 to 15; image 2 turns to 1, and any other, 0 included, turns
// to 2.
void ListItemOps::ToggleCheck(int item) {
  if (!m_state.items.Has(item)) return;
  UINT image = (m_state.items.Row(item).state & LVIS_STATEIMAGEMASK) >> 12;
  SetState(item, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// Writes the state directly, with no LVN_ITEMCHANGED and no repaint.
void ListItemOps::ApplyCheckBoxes() {
  for (int i = 0; i < m_state.items.Count(); ++i) {
    ListRow& row = m_state.items.Row(i);
    if ((row.state & LVIS_STATEIMAGEMASK) == 0) row.state |= INDEXTOSTATEIMAGEMASK(1);
  }
}

// Both the old and the new hot item are repainted; either may be -1.
void ListItemOps::SetHotItem(int item) {
  if (item == m_state.hotItem) return;
  int old = m_state.hotItem;
  m_state.hotItem = item;
  m_layout.InvalidateItem(old);
  m_layout.InvalidateItem(item);
}
