// CListBase core: construction, the four translations, showing and hiding columns, the sort
// state and the sort forwarding.
#include "listctrl/CListBase.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/afx/InvalidArgException.h"
#include "platform/system/Services.h"

// No common-controls library to probe here: the header draws sort flags natively unless a
// test sets level 1 before the first construction.
int CListBase::s_nCommonControlsLevel = 0;

CListBase::CListBase() {
  if (s_nCommonControlsLevel == 0) s_nCommonControlsLevel = 2;
  m_clrHot = GetSysColor(COLOR_HOTLIGHT);
}

CListBase::~CListBase() {
  m_bmpArrowAsc.DeleteObject();
  m_bmpArrowDesc.DeleteObject();
  m_imlArrows.DeleteImageList();
}

void CListBase::SetColumnVisible(int column, bool show) {
  if (!m_columns.CanHide(column) || m_columns.IsVisible(column) == show) return;
  if (!show) {
    int k = m_columns.ControlIndexFromColumn(column);
    m_columns.SetHiddenWidth(column, static_cast<int>(SendToList(LVM_GETCOLUMNWIDTH, column)));
    Direct(LVM_DELETECOLUMN, static_cast<WPARAM>(k));
    m_columns.SetVisible(column, false);
    return;
  }
  const bool noneVisible = !m_columns.AnyVisible();
  m_columns.SetVisible(column, true);
  int k = m_columns.ControlIndexFromColumn(column);
  LVCOLUMNA desc = m_columns.Saved(column).desc;
  desc.mask |= LVCF_ORDER;
  desc.iOrder = m_columns.ControlOrderFromLogical(m_columns.LogicalOrder(column));
  if (Direct(LVM_INSERTCOLUMNA, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&desc)) == -1) {
    // A column the control would not take is not present: keep it hidden.
    m_columns.SetVisible(column, false);
    return;
  }
  if (k == 0) SetFirstColumnFormat(desc.fmt);
  if (m_nSortState != 0 && std::abs(m_nSortState) - 1 == column) ApplySortIndicators();
  if ((ListStyle() & LVS_OWNERDATA) == 0) {
    RestoreColumnCells(column);
    if (k == 0 && !noneVisible) RestoreColumnCells(m_columns.ColumnFromControlIndex(1));
  }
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
  if (state == m_nSortState) return;
  int old = m_nSortState;
  m_nSortState = state;
  ApplySortIndicators();
  if (std::abs(state) != std::abs(old) && ListHwnd() != nullptr)
    ::InvalidateRect(ListHwnd(), nullptr, TRUE);
}

void CListBase::HeaderClicked(NMLISTVIEW* notification) {
  int c = m_columns.ColumnFromControlIndex(notification->iSubItem);
  notification->iSubItem = c;
  if (c < 0) return;
  if (m_nSortState != 0 && std::abs(m_nSortState) == c + 1)
    m_nSortState = -m_nSortState;
  else
    m_nSortState = c + 1;
  ApplySortIndicators();
}

int CListBase::ForwardCompare(LPARAM record1, LPARAM record2, LPARAM self) {
  auto* base = reinterpret_cast<CListBase*>(self);
  auto* r1 = reinterpret_cast<ROW_RECORD*>(record1);
  auto* r2 = reinterpret_cast<ROW_RECORD*>(record2);
  if (base == nullptr || base->m_pfnCallerCompare == nullptr) return 0;
  return base->m_pfnCallerCompare(r1 != nullptr ? r1->m_lCallerData : 0,
                                  r2 != nullptr ? r2->m_lCallerData : 0, base->m_lCallerSortData);
}

int CListBase::HeaderOrderOf(int headerItem) const {
  HWND header = HeaderHwnd();
  if (header == nullptr) return -1;
  HDITEMA item;
  item.mask = HDI_ORDER;
  if (::SendMessage(header, HDM_GETITEMA, static_cast<WPARAM>(headerItem),
                    reinterpret_cast<LPARAM>(&item)) == 0)
    return -1;
  return item.iOrder;
}

int CListBase::HeaderIndexAt(int displayPos) const {
  return static_cast<int>(
      ::SendMessage(HeaderHwnd(), HDM_ORDERTOINDEX, static_cast<WPARAM>(displayPos), 0));
}

HWND CListBase::HeaderHwnd() const {
  return reinterpret_cast<HWND>(Direct(LVM_GETHEADER));
}

LRESULT CListBase::Direct(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::CallControlProc(ListHwnd(), message, wParam, lParam);
}

LRESULT CListBase::SendToList(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(ListHwnd(), message, wParam, lParam);
}

LRESULT CListBase::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (m_pListWnd == nullptr) return 0;
  return m_pListWnd->DefWindowProc(message, wParam, lParam);
}

DWORD CListBase::ListStyle() const {
  return ::GetWindowStyle(ListHwnd());
}

int CListBase::ItemCount() const {
  return static_cast<int>(SendToList(LVM_GETITEMCOUNT));
}

ROW_RECORD* CListBase::FetchRowRecord(int item) const {
  LVITEMA it;
  it.mask = LVIF_PARAM;
  it.iItem = item;
  it.iSubItem = 0;
  if (Direct(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it)) == 0) return nullptr;
  return reinterpret_cast<ROW_RECORD*>(it.lParam);
}

COLORREF CListBase::ListBkColor() const {
  return static_cast<COLORREF>(SendToList(LVM_GETBKCOLOR));
}

int CListBase::SortColumnControlIndex() const {
  if (m_nSortState == 0) return -1;
  int c = std::abs(m_nSortState) - 1;
  if (c >= ColumnCount() || !m_columns.IsVisible(c)) return -1;
  return m_columns.ControlIndexFromColumn(c);
}
