// CListBase user input: the column show/hide menu, header notifications, keyboard column
// sizing, check boxes and hot tracking of owner-drawn lists, hit test, the kept extended style
// and the focused state of the first selected item.
#include <algorithm>

#include "listctrl/CListBase.h"
#include "platform/afx/CMenu.h"
#include "platform/system/Services.h"

namespace {

// For owner-drawn lists these bits stay in m_dwExStyle but are withheld from the control, and
// UpdateHotItem does the tracking itself.
constexpr DWORD kHotTrackingBits =
    LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT;
// Menu entries carry the column number above this base, so that column 0 is not mistaken for
// "nothing chosen"; the command sent to the list is the column number itself.
constexpr UINT kColumnMenuBase = 0x8000;

// MAKELPARAM keeps the low 16 bits of each coordinate, rebuilding the lParam for default
// processing.
LPARAM PointParam(POINT p) {
  return MAKELPARAM(p.x, p.y);
}

}  // namespace

void CListBase::OnContextMenu(HWND window, POINT) {
  // The menu is offered only for a right-click on the header, and only while at least one column
  // may be hidden.
  if (!m_link.IsHeader(window) || m_columns.HideableCount() == 0) return;
  DesktopService* desktop = AfxServices().desktop;
  if (desktop == nullptr) return;
  auto* popup = new MenuObject;
  // Going from the last column to the first and inserting each entry at the front leaves the
  // entries in column order. Visible columns are checked, and columns that may not be hidden are
  // grayed.
  for (int c = ColumnCount() - 1; c >= 0; --c) {
    MenuItem item;
    const LVCOLUMNA& saved = m_columns.Saved(c).desc;
    item.text = (saved.mask & LVCF_TEXT) != 0 && saved.pszText != nullptr ? saved.pszText : "";
    item.id = kColumnMenuBase + static_cast<UINT>(c);
    item.flags = (m_columns.IsVisible(c) ? MF_CHECKED : MF_UNCHECKED) |
                 (m_columns.CanHide(c) ? 0 : MF_GRAYED);
    popup->items.insert(popup->items.begin(), std::move(item));
  }
  CMenu menu;
  menu.Attach(popup);
  POINT cursor;
  ::GetCursorPos(&cursor);
  // TPM_RETURNCMD returns the choice instead of posting it. A dismissed menu returns 0, which lies
  // below the base and is ignored.
  const UINT chosen = desktop->TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD,
                                              cursor, m_link.Window());
  menu.DestroyMenu();
  if (chosen >= kColumnMenuBase && chosen < kColumnMenuBase + static_cast<UINT>(ColumnCount()))
    SendToList(WM_COMMAND, chosen - kColumnMenuBase, 0);
}

bool CListBase::OnCommand(WPARAM wParam, LPARAM) {
  // The whole argument, notification code included, must name a column.
  if (wParam >= static_cast<WPARAM>(ColumnCount())) return false;
  const int c = static_cast<int>(wParam);
  // Flips the column's visibility each time; the same command shows a hidden column and hides a
  // shown one.
  SetColumnVisible(c, !m_columns.IsVisible(c));
  return true;
}

bool CListBase::OnHeaderNotify(NMHDR* nmhdr, LRESULT* defaultResult) {
  if (nmhdr == nullptr) return false;
  // Default processing runs first for every notification. The return is whether it gave a nonzero
  // result, except where a case below answers true itself.
  const LRESULT r = Default(WM_NOTIFY, nmhdr->idFrom, reinterpret_cast<LPARAM>(nmhdr));
  if (defaultResult != nullptr) *defaultResult = r;
  const bool flag = r != 0;
  if (!m_link.IsHeader(nmhdr->hwndFrom)) return flag;
  auto* header = reinterpret_cast<NMHEADERA*>(nmhdr);
  switch (nmhdr->code) {
    case HDN_ENDTRACKA:
    case HDN_ENDTRACKW:
    case HDN_ITEMCHANGEDA:
    case HDN_ITEMCHANGEDW:
      if (m_sort.TintOn()) m_sort.RepaintOutsideItems();
      return flag;
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW: {
      const int i = header->iItem;
      const int c = m_columns.ColumnFromControlIndex(i);
      // Handled here only when labels sit in the lead column and either the item clicked is a
      // nonzero column now at display position 0, or control item 0 has been moved away from
      // position 0.
      if (m_geometry.LabelInLeadColumn() &&
          ((c > 0 && m_link.HeaderOrderOf(i) == 0) || (i == 0 && m_link.HeaderOrderOf(0) > 0))) {
        AutoSizeLeadColumn(i, c, c > 0);
        return true;
      }
      return flag;
    }
    case HDN_ENDDRAG: {
      if (header->pitem == nullptr || header->pitem->iOrder < 0) return flag;
      // iItem is a control index and iOrder the display position where the item was dropped. Both
      // are translated, so the logical orders, hidden columns included, follow the drag.
      const int c = m_columns.ColumnFromControlIndex(header->iItem);
      const int p = m_columns.LogicalOrderFromControl(header->pitem->iOrder);
      if (c >= 0 && p >= 0) m_columns.MoveLogicalOrder(c, p);
      return flag;
    }
    // Only the ANSI item click is answered true here.
    case HDN_ITEMCLICKA:
      return true;
    default:
      return flag;
  }
}

// The width is the widest text of the column, measured row by row through SendToList with the
// column number as sub-item. Each text is read into a 260-byte buffer whose last byte is forced to
// end the string. A negative column contributes margins only.
void CListBase::AutoSizeLeadColumn(int headerItem, int column, bool withLabelMargin) {
  int width = 0;
  if (column >= 0) {
    for (int i = ItemCount() - 1; i >= 0; --i) {
      char buf[260] = {};
      LVITEMA it;
      it.iSubItem = column;
      it.pszText = buf;
      it.cchTextMax = static_cast<int>(sizeof buf);
      SendToList(LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
      buf[sizeof buf - 1] = '\0';
      width = std::max(width, static_cast<int>(SendToList(LVM_GETSTRINGWIDTHA, 0,
                                                          reinterpret_cast<LPARAM>(buf))));
    }
  }
  // With the label margin, the label's offset inside row 0's cell (part 2 against part 0) is
  // added, plus 2; otherwise 6 is added. Example: widest text 80 without the margin gives 80 + 6 +
  // 6 = 92.
  if (withLabelMargin) {
    RECT cell, label;
    if (ItemCount() > 0 && m_geometry.CellBounds(0, headerItem, 0, &cell) &&
        m_geometry.CellBounds(0, headerItem, 2, &label))
      width += label.left - cell.left;
    width += 2;
  } else {
    width += 6;
  }
  width += 6;
  // headerItem is a control index, so the control procedure is called directly.
  Direct(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(headerItem), MAKELPARAM(width, 0));
}

void CListBase::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Ctrl is swallowed and remembered only while labels sit in the lead column and control item 0
  // is not at display position 0. Otherwise Ctrl and Ctrl+numpad plus go to default processing.
  const bool leadCondition = m_geometry.LabelInLeadColumn() && m_link.HeaderOrderOf(0) > 0;
  if (key == VK_CONTROL && leadCondition) {
    m_bCtrlDown = true;
    return;
  }
  if (key == VK_ADD && m_bCtrlDown && leadCondition) {
    // Walks display positions until the header or the control has no column there. Control item 0,
    // and the item at position 0, are sized by AutoSizeLeadColumn; all others use the control's
    // LVSCW_AUTOSIZE.
    for (int p = 0;; ++p) {
      const int i = m_link.HeaderIndexAt(p);
      LVCOLUMNA probe;
      probe.mask = LVCF_FMT;
      if (i < 0 ||
          Direct(LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&probe)) == 0)
        break;
      if (i != 0 && p != 0)
        Direct(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(LVSCW_AUTOSIZE, 0));
      else
        AutoSizeLeadColumn(i, m_columns.ColumnFromControlIndex(i), i > 0);
    }
    return;
  }
  (void)repeat;
  Default(WM_KEYDOWN, key, flags);
}

void CListBase::OnKeyUp(UINT key, UINT, UINT flags) {
  // Cleared whether or not the press was remembered.
  if (key == VK_CONTROL) m_bCtrlDown = false;
  Default(WM_KEYUP, key, flags);
}

bool CListBase::ToggleCheckBoxAt(POINT point) {
  LVHITTESTINFO hit;
  hit.pt = point;
  SendToList(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // Requires exactly LVHT_ONITEMSTATEICON. That value comes from the refined OnHitTest when the
  // list is owner-drawn, and the check-box style must be present in the kept extended style.
  if (hit.iItem < 0 || hit.flags != LVHT_ONITEMSTATEICON || (m_dwExStyle & LVS_EX_CHECKBOXES) == 0)
    return false;
  // State image 2 is checked, 1 unchecked.
  const UINT state = static_cast<UINT>(
      Direct(LVM_GETITEMSTATE, static_cast<WPARAM>(hit.iItem), LVIS_STATEIMAGEMASK));
  LVITEMA it;
  it.stateMask = LVIS_STATEIMAGEMASK;
  // The state image index sits in bits 12 to 15. Any index other than 2, including 0, becomes 2.
  it.state = INDEXTOSTATEIMAGEMASK((state >> 12) == 2 ? 1 : 2);
  Direct(LVM_SETITEMSTATE, static_cast<WPARAM>(hit.iItem), reinterpret_cast<LPARAM>(&it));
  return true;
}

void CListBase::OnLButtonDown(UINT flags, POINT point) {
  bool passOn = true;
  if (IsOwnerDrawn()) {
    if (m_hCursorNow != nullptr && AfxServices().desktop != nullptr)
      AfxServices().desktop->SetCursor(m_hCursorNow);
    // A click that toggles a check box is consumed. The hot row is updated after every click.
    if (ToggleCheckBoxAt(point)) passOn = false;
  }
  if (passOn) Default(WM_LBUTTONDOWN, flags, PointParam(point));
  UpdateHotItem(point);
}

void CListBase::OnLButtonDblClk(UINT flags, POINT point) {
  if (IsOwnerDrawn()) {
    // A double-click on a check box toggles it again and is not passed on.
    if (ToggleCheckBoxAt(point)) return;
  }
  Default(WM_LBUTTONDBLCLK, flags, PointParam(point));
}

void CListBase::OnLButtonUp(UINT flags, POINT point) {
  if (IsOwnerDrawn() && m_hCursorNow != nullptr && AfxServices().desktop != nullptr)
    AfxServices().desktop->SetCursor(m_hCursorNow);
  Default(WM_LBUTTONUP, flags, PointParam(point));
}

void CListBase::OnMouseMove(UINT flags, POINT point) {
  Default(WM_MOUSEMOVE, flags, PointParam(point));
  UpdateHotItem(point);
}

void CListBase::UpdateHotItem(POINT point) {
  // Without any tracking bit, m_nHotRow is left as it was.
  if ((m_dwExStyle & kHotTrackingBits) == 0) return;
  LVHITTESTINFO hit;
  hit.pt = point;
  SendToList(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  int hot = -1;
  if (hit.iItem >= 0 && (hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)) != 0) {
    const bool selected = (Direct(LVM_GETITEMSTATE, static_cast<WPARAM>(hit.iItem), LVIS_SELECTED) &
                           LVIS_SELECTED) != 0;
    // One-click activation makes any item under the icon or label hot; two-click activation makes
    // it hot only when it is selected.
    if ((m_dwExStyle & LVS_EX_ONECLICKACTIVATE) != 0 ||
        ((m_dwExStyle & LVS_EX_TWOCLICKACTIVATE) != 0 && selected))
      hot = hit.iItem;
  }
  const int old = m_nHotRow;
  m_nHotRow = hot;
  // Lists that are not owner-drawn only record the row. Owner-drawn lists pick the cursor and
  // repaint the old and new hot rows so their look changes.
  if (!IsOwnerDrawn()) return;
  m_hCursorNow = hot < 0 ? m_hCursorArrow : m_hCursorHand;
  if (hot != old) {
    for (int row : {old, hot}) {
      if (row < 0) continue;
      RECT r;
      // For LVM_GETITEMRECT, left carries the kind of rectangle requested.
      r.left = LVIR_BOUNDS;
      if (Direct(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)) != 0)
        ::InvalidateRect(ListHwnd(), &r, FALSE);
    }
  }
  if (m_hCursorNow != nullptr && AfxServices().desktop != nullptr)
    AfxServices().desktop->SetCursor(m_hCursorNow);
}

void CListBase::LoadHotCursors() {
  DesktopService* desktop = AfxServices().desktop;
  if (desktop == nullptr) return;
  // Each cursor is loaded once. Without a desktop service both stay null, and the SetCursor calls
  // skip a null cursor.
  if (m_hCursorArrow == nullptr) m_hCursorArrow = desktop->LoadSystemCursor(IDC_ARROW);
  if (m_hCursorHand == nullptr) m_hCursorHand = desktop->LoadSystemCursor(IDC_HAND);
}

LRESULT CListBase::OnHitTest(WPARAM wParam, LPARAM lParam) {
  const LRESULT r = Default(LVM_HITTEST, wParam, lParam);
  auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
  if (r == -1 || info == nullptr) return -1;
  // Only an owner-drawn hit that the control reports as plain LVHT_ONITEM is refined, using the
  // same bounds the rows are painted with: part 2 is the label and part 1 the icon.
  if (!IsOwnerDrawn() || info->iItem < 0 || info->flags != LVHT_ONITEM) return info->iItem;
  const POINT pt = info->pt;
  RECT rect;
  if (m_geometry.CellBounds(info->iItem, 0, 2, &rect) && PtInRect(rect, pt)) {
    info->flags = LVHT_ONITEMLABEL;
  } else if (m_geometry.CellBounds(info->iItem, 0, 1, &rect) && PtInRect(rect, pt)) {
    info->flags = LVHT_ONITEMICON;
  } else if (m_geometry.StateImageBounds(info->iItem, &rect) && PtInRect(rect, pt)) {
    info->flags = LVHT_ONITEMSTATEICON;
  } else {
    RECT bounds;
    bounds.left = LVIR_BOUNDS;
    if (Direct(LVM_GETITEMRECT, static_cast<WPARAM>(info->iItem),
               reinterpret_cast<LPARAM>(&bounds)) != 0) {
      const int g = m_geometry.StateGap();
      // Outside the row bounds, or within StateGap of the left edge, counts as nowhere, and iItem
      // is still returned. Example: with a gap of 16, left = 0 makes x < 16 nowhere; left = -10
      // makes x < 6 nowhere; left = -20 sets nothing.
      if (!PtInRect(bounds, pt))
        info->flags = LVHT_NOWHERE;
      else if (pt.x < g + std::min(bounds.left, 0) && bounds.left > -g)
        info->flags = LVHT_NOWHERE;
    }
  }
  return info->iItem;
}

LRESULT CListBase::OnSetExtendedStyle(WPARAM wParam, LPARAM lParam) {
  const DWORD old = m_dwExStyle;
  // A zero wParam changes every bit. The full style, withheld bits included, is always kept in
  // m_dwExStyle.
  const DWORD mask = wParam == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(wParam);
  const DWORD style = static_cast<DWORD>(lParam);
  m_dwExStyle = (old & ~mask) | (style & mask);
  if (IsOwnerDrawn()) {
    // When the mask touches the hot-tracking bits of an owner-drawn list, the control gets the
    // whole kept style without those bits, and the previous kept style is returned instead of the
    // control's reply.
    if ((mask & kHotTrackingBits) != 0) {
      if ((style & mask & kHotTrackingBits) != 0) LoadHotCursors();
      Direct(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(m_dwExStyle & ~kHotTrackingBits));
      return static_cast<LRESULT>(old);
    }
    // Any other owner-drawn change clears the current hot cursor before default processing.
    m_hCursorNow = nullptr;
  }
  return Default(LVM_SETEXTENDEDLISTVIEWSTYLE, wParam, lParam);
}

LRESULT CListBase::OnGetExtendedStyle(WPARAM, LPARAM) {
  // Reports the kept style, including bits withheld from the control.
  return static_cast<LRESULT>(m_dwExStyle);
}

void CListBase::OnSetFocus(HWND other) {
  Default(WM_SETFOCUS, reinterpret_cast<WPARAM>(other), 0);
  // After default processing, the first selected item, searched from the start, is given the
  // focused state; OnKillFocus takes it away again.
  const int first =
      static_cast<int>(Direct(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (first < 0) return;
  LVITEMA it;
  it.stateMask = LVIS_FOCUSED;
  it.state = LVIS_FOCUSED;
  Direct(LVM_SETITEMSTATE, static_cast<WPARAM>(first), reinterpret_cast<LPARAM>(&it));
}

void CListBase::OnKillFocus(HWND other) {
  Default(WM_KILLFOCUS, reinterpret_cast<WPARAM>(other), 0);
  const int first =
      static_cast<int>(Direct(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (first < 0) return;
  LVITEMA it;
  it.stateMask = LVIS_FOCUSED;
  it.state = 0;
  Direct(LVM_SETITEMSTATE, static_cast<WPARAM>(first), reinterpret_cast<LPARAM>(&it));
}
