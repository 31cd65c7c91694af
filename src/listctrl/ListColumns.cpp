// CListBase column operations: every column request answered in column numbers, the control
// holding only the visible columns.
#include <algorithm>
#include <vector>

#include "listctrl/CListBase.h"
#include "text/TextCopy.h"

// wParam is a column number and may equal ColumnCount() to append. The result is the control's own
// reply, the new control index, or -1.
LRESULT CListBase::OnInsertColumn(WPARAM wParam, LPARAM lParam) {
  int c = static_cast<int>(wParam);
  const auto* desc = reinterpret_cast<const LVCOLUMNA*>(lParam);
  if (c < 0 || c > ColumnCount() || desc == nullptr) return -1;
  auto copy = CopyColumnDescription(*desc);
  // The column number is the sub-item, and OnGetColumn supplies iSubItem itself, so none is stored
  // or passed to the control.
  copy->desc.mask &= ~LVCF_SUBITEM;
  // Without LVCF_ORDER, the column's logical order is its column number. Example: a column
  // inserted at 2 takes order 2, and the columns at order 2 and above move up one.
  const int logicalOrder = (desc->mask & LVCF_ORDER) != 0 ? desc->iOrder : c;
  // The control always gets the display position: its default (the control index) differs
  // from the logical order's position once columns are reordered and some are hidden.
  LVCOLUMNA ask = copy->desc;
  ask.mask |= LVCF_ORDER;
  ask.iOrder = m_columns.ControlOrderFromLogical(logicalOrder);
  LRESULT r = Direct(LVM_INSERTCOLUMNA, static_cast<WPARAM>(m_columns.ControlIndexFromColumn(c)),
                     reinterpret_cast<LPARAM>(&ask));
  if (r == -1) return -1;
  if (c == 0) SetFirstColumnFormat(desc->fmt);

  // The stored copy carries no order, because the map holds the logical order. The width is given
  // as 0 here; a hidden column's width is kept separately through SetHiddenWidth.
  copy->desc.mask |= LVCF_WIDTH;
  copy->desc.cx = 0;
  copy->desc.iOrder = 0;
  m_columns.Insert(c, std::move(copy), logicalOrder);

  m_sort.ColumnInserted(c);

  // This runs only after the control accepted the column, and only rows that have a record are
  // changed.
  for (int i = ItemCount() - 1; i >= 0; --i) {
    // Fewer slots already read as empty slots from c on.
    if (ROW_RECORD* record = FetchRowRecord(i)) record->m_cells.InsertSlot(c);
  }
  return r;
}

LRESULT CListBase::OnDeleteColumn(WPARAM wParam, LPARAM) {
  int c = static_cast<int>(wParam);
  // An out-of-range column returns 0 and leaves everything unchanged.
  if (c < 0 || c >= ColumnCount()) return 0;
  LRESULT result = 1;
  // A hidden column is not in the control, so only the map and the rows change. The control index
  // is taken before Erase, and if the control refuses the deletion nothing else is touched.
  if (m_columns.IsVisible(c)) {
    result = Direct(LVM_DELETECOLUMN, static_cast<WPARAM>(m_columns.ControlIndexFromColumn(c)));
    if (result == 0) return 0;
  }
  m_columns.Erase(c);

  m_sort.ColumnDeleted(c);

  for (int i = ItemCount() - 1; i >= 0; --i) {
    if (ROW_RECORD* record = FetchRowRecord(i)) record->m_cells.EraseSlot(c);
  }
  return result;
}

LRESULT CListBase::OnGetColumn(WPARAM wParam, LPARAM lParam) {
  int c = static_cast<int>(wParam);
  auto* desc = reinterpret_cast<LVCOLUMNA*>(lParam);
  if (c < 0 || c >= ColumnCount() || desc == nullptr) return 0;
  // The control reports a display position and a control index, so iOrder and iSubItem are
  // overwritten with the logical order and the column number.
  if (m_columns.IsVisible(c)) {
    LRESULT r =
        Direct(LVM_GETCOLUMNA, static_cast<WPARAM>(m_columns.ControlIndexFromColumn(c)), lParam);
    if (r == 0) return 0;
    if ((desc->mask & LVCF_ORDER) != 0) desc->iOrder = m_columns.LogicalOrder(c);
    if ((desc->mask & LVCF_SUBITEM) != 0) desc->iSubItem = c;
    return r;
  }
  // A hidden column is answered from its saved description. Fields it never set read as format 0,
  // image -1 and empty text.
  const LVCOLUMNA& s = m_columns.Saved(c).desc;
  if ((desc->mask & LVCF_FMT) != 0) desc->fmt = (s.mask & LVCF_FMT) != 0 ? s.fmt : 0;
  if ((desc->mask & LVCF_IMAGE) != 0) desc->iImage = (s.mask & LVCF_IMAGE) != 0 ? s.iImage : -1;
  if ((desc->mask & LVCF_ORDER) != 0) desc->iOrder = m_columns.LogicalOrder(c);
  if ((desc->mask & LVCF_SUBITEM) != 0) desc->iSubItem = c;
  if ((desc->mask & LVCF_TEXT) != 0 && desc->pszText != nullptr && desc->cchTextMax > 0)
    CopyTextToBuffer(desc->pszText, desc->cchTextMax,
                     (s.mask & LVCF_TEXT) != 0 ? s.pszText : nullptr);
  // This may be an auto-size code rather than pixels.
  if ((desc->mask & LVCF_WIDTH) != 0) desc->cx = m_columns.HiddenWidth(c);
  return 1;
}

LRESULT CListBase::OnSetColumn(WPARAM wParam, LPARAM lParam) {
  int c = static_cast<int>(wParam);
  const auto* desc = reinterpret_cast<const LVCOLUMNA*>(lParam);
  if (c < 0 || c >= ColumnCount() || desc == nullptr) return 0;
  auto copy = CopyColumnDescription(*desc);
  copy->desc.mask &= ~LVCF_SUBITEM;
  // The caller's iOrder is a logical order; the control is given the display position the column
  // will take after the move.
  if ((copy->desc.mask & LVCF_ORDER) != 0)
    copy->desc.iOrder = m_columns.ControlOrderForMove(c, desc->iOrder);
  // For a hidden column the control is not asked and the result is 1. The saved description and
  // the map change only after the control accepts.
  LRESULT result = 1;
  if (m_columns.IsVisible(c)) {
    result = Direct(LVM_SETCOLUMNA, static_cast<WPARAM>(m_columns.ControlIndexFromColumn(c)),
                    reinterpret_cast<LPARAM>(&copy->desc));
    if (result == 0) return 0;
  }
  SavedColumn& s = m_columns.Saved(c);
  if ((desc->mask & LVCF_FMT) != 0) s.desc.fmt = desc->fmt;
  if ((desc->mask & LVCF_IMAGE) != 0) s.desc.iImage = desc->iImage;
  if ((desc->mask & LVCF_ORDER) != 0) m_columns.MoveLogicalOrder(c, desc->iOrder);
  if ((desc->mask & LVCF_TEXT) != 0 && desc->pszText != nullptr) s.SetTitle(desc->pszText);
  // Merging the masks lets later reads of a hidden column see the fields set here.
  s.desc.mask |= copy->desc.mask;
  return result;
}

LRESULT CListBase::OnGetColumnWidth(WPARAM wParam, LPARAM) {
  int c = static_cast<int>(wParam);
  // A hidden column reports 0 even though its kept width is available through OnGetColumn.
  if (c < 0 || c >= ColumnCount() || !m_columns.IsVisible(c)) return 0;
  return Direct(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(m_columns.ControlIndexFromColumn(c)));
}

LRESULT CListBase::OnSetColumnWidth(WPARAM wParam, LPARAM lParam) {
  int c = static_cast<int>(wParam);
  if (c < 0 || c >= ColumnCount()) return 0;
  if (m_columns.IsVisible(c))
    return Direct(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(m_columns.ControlIndexFromColumn(c)),
                  lParam);
  // Kept as given, auto-size codes included; it takes effect when the column is shown.
  m_columns.SetHiddenWidth(c, static_cast<int>(lParam));
  return 1;
}

LRESULT CListBase::OnGetColumnOrderArray(WPARAM wParam, LPARAM lParam) {
  int k = static_cast<int>(wParam);
  auto* out = reinterpret_cast<int*>(lParam);
  if (k <= 0 || out == nullptr) return 0;
  int m = std::min(k, ColumnCount());
  // out[p] is the column holding logical order p, with hidden columns included. An order that no
  // column holds leaves out[p] untouched. Example: k = 10 with 4 columns fills 4 entries and
  // returns 4.
  for (int p = 0; p < m; ++p) {
    int c = m_columns.ColumnAtLogicalOrder(p);
    if (c >= 0) out[p] = c;
  }
  return m;
}

LRESULT CListBase::OnSetColumnOrderArray(WPARAM wParam, LPARAM lParam) {
  int k = static_cast<int>(wParam);
  const auto* in = reinterpret_cast<const int*>(lParam);
  if (k <= 0 || in == nullptr) return 0;
  int m = std::min(k, ColumnCount());
  std::vector<int> controlOrder;
  for (int j = 0; j < m; ++j) {
    // One out-of-range entry rejects the whole request before the control is touched.
    if (in[j] < 0 || in[j] >= ColumnCount()) return 0;
    // The control gets only the visible columns' control indexes, in the requested order.
    if (m_columns.IsVisible(in[j])) controlOrder.push_back(m_columns.ControlIndexFromColumn(in[j]));
  }
  LRESULT r = Direct(LVM_SETCOLUMNORDERARRAY, controlOrder.size(),
                     reinterpret_cast<LPARAM>(controlOrder.data()));
  if (r == 0) return 0;
  // Each listed column is moved to order j after the earlier ones already sit at 0 to j - 1, so
  // distinct entries end up exactly in the given order.
  for (int j = 0; j < m; ++j) m_columns.MoveLogicalOrder(in[j], j);
  return r;
}
