// CListBase core: construction, showing and hiding columns, the sort state and its display
// as the owner sets them, and the records behind the items.
#include "listctrl/CListBase.h"

#include <cstdlib>

#include "platform/system/Services.h"

CListBase::CListBase(CWnd* list) : m_link(list), m_sort(m_link, m_columns), m_geometry(m_link) {
  // A common controls level is set only when none has been set yet, so an earlier setting stays.
  if (ListSortDisplay::CommonControlsLevel() == 0) ListSortDisplay::SetCommonControlsLevel(2);
  m_clrHot = GetSysColor(COLOR_HOTLIGHT);
}

CListBase::~CListBase() = default;

void CListBase::SetColumnVisible(int column, bool show) {
  // Columns the user may not hide, or that already have the requested visibility, are left alone.
  if (!m_columns.CanHide(column) || m_columns.IsVisible(column) == show) return;
  if (!show) {
    // The control index is taken while the column is still visible, and its width is saved before
    // the deletion so that showing it again restores that width.
    int k = m_columns.ControlIndexFromColumn(column);
    m_columns.SetHiddenWidth(column, static_cast<int>(SendToList(LVM_GETCOLUMNWIDTH, column)));
    Direct(LVM_DELETECOLUMN, static_cast<WPARAM>(k));
    m_columns.SetVisible(column, false);
    return;
  }
  // Read before the column is made visible, for the restore of the column it displaces below.
  const bool noneVisible = !m_columns.AnyVisible();
  m_columns.SetVisible(column, true);
  int k = m_columns.ControlIndexFromColumn(column);
  LVCOLUMNA desc = m_columns.Saved(column).desc;
  desc.mask |= LVCF_ORDER;
  // iOrder comes from the column's logical order, so it goes back to its place among the visible
  // columns.
  desc.iOrder = m_columns.ControlOrderFromLogical(m_columns.LogicalOrder(column));
  if (Direct(LVM_INSERTCOLUMNA, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&desc)) == -1) {
    // A column the control would not take is not present: keep it hidden.
    m_columns.SetVisible(column, false);
    return;
  }
  if (k == 0) SetFirstColumnFormat(desc.fmt);
  // A state of c + 1 or -(c + 1) gives column c here; the new header item has no indicator until
  // it is applied again.
  if (m_sort.State() != 0 && std::abs(m_sort.State()) - 1 == column) m_sort.ApplyIndicators();
  // The inserted column arrives empty, so its cells are written back from the records. When it
  // becomes control index 0, the column that was first now sits at index 1 and is restored too,
  // unless none was visible before.
  if ((ListStyle() & LVS_OWNERDATA) == 0) {
    RestoreColumnCells(column);
    if (k == 0 && !noneVisible) RestoreColumnCells(m_columns.ColumnFromControlIndex(1));
  }
  // The width is passed in the low word, the column number through SendToList as at the hiding
  // above.
  SendToList(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
             static_cast<LPARAM>(static_cast<WORD>(m_columns.HiddenWidth(column))));
}

void CListBase::RestoreColumnCells(int column) {
  if (column < 0) return;
  for (int i = ItemCount() - 1; i >= 0; --i) {
    ROW_RECORD* record = FetchRowRecord(i);
    LVITEMA shown;
    if (record == nullptr || !record->m_cells.Read(column, &shown)) continue;
    shown.iItem = i;
    // Only what the cell shows: the stored item data and state date from the cell's first
    // setting and would undo later changes to the item.
    shown.mask &= LVIF_TEXT | LVIF_IMAGE | LVIF_INDENT;
    if (shown.mask != 0) SendToList(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&shown));
  }
}

void CListBase::SetSortState(int state) {
  m_sort.SetState(state);
}

void CListBase::ShowSortIndicator(bool show) {
  m_sort.ShowIndicator(show);
}

void CListBase::EnableSortTint(bool on) {
  m_sort.EnableTint(on);
}

void CListBase::HeaderClicked(NMLISTVIEW* notification) {
  int c = m_columns.ColumnFromControlIndex(notification->iSubItem);
  // The column number is written back even when it is negative, before the early return.
  notification->iSubItem = c;
  if (c < 0) return;
  m_sort.ColumnClicked(c);
}

int CListBase::ForwardCompare(LPARAM record1, LPARAM record2, LPARAM self) {
  auto* base = reinterpret_cast<CListBase*>(self);
  auto* r1 = reinterpret_cast<ROW_RECORD*>(record1);
  auto* r2 = reinterpret_cast<ROW_RECORD*>(record2);
  // Without a list or a caller's comparison every pair compares equal, and a missing record
  // compares with caller data 0.
  if (base == nullptr || base->m_pfnCallerCompare == nullptr) return 0;
  return base->m_pfnCallerCompare(r1 != nullptr ? r1->m_lCallerData : 0,
                                  r2 != nullptr ? r2->m_lCallerData : 0, base->m_lCallerSortData);
}

ROW_RECORD* CListBase::FetchRowRecord(int item) const {
  LVITEMA it;
  it.mask = LVIF_PARAM;
  it.iItem = item;
  it.iSubItem = 0;
  // A zero result means the control has no such item.
  if (Direct(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)) == 0) return nullptr;
  return reinterpret_cast<ROW_RECORD*>(it.lParam);
}

LPARAM CListBase::ItemDataOf(int item) const {
  const ROW_RECORD* record = FetchRowRecord(item);
  return record != nullptr ? record->m_lCallerData : 0;
}
