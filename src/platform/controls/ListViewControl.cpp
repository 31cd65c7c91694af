/*
 * Implements the list-view control's window procedure. LVM_* messages are answered mostly by
 * handing them to the item, column, layout and notifier parts. Everything else is handled as a
 * window message, including the header's WM_NOTIFY. All the parts hold references to one shared
 * state object, so a change made by any of them is seen by the rest. After a change to colours,
 * styles, fonts or image lists, the control relayouts with Sync before it invalidates, so the
 * repaint uses the new geometry.
 */
#include "ListViewControl.h"

#include <algorithm>
#include <cmath>

#include "CheckBoxImages.h"
#include "platform/system/Services.h"

namespace {

POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

}  // namespace

// Members are built in the order they are declared in the header, with the shared state first.
// Every part is handed references to the state or to earlier parts, so reordering those fields
// would give a part a reference to an object not yet constructed.
ListViewControl::ListViewControl(HWND hwnd)
    : m_notifier(m_state),
      m_layout(m_state),
      m_items(m_state, m_layout, m_notifier),
      m_columns(m_state, m_layout, m_notifier),
      m_painter(m_state, m_layout, m_notifier),
      m_input(m_state, m_layout, m_items, m_notifier) {
  // The window handle is set first because View, Style and the layout all read the window through
  // it.
  m_state.hwnd = hwnd;
  // The starting view is remembered so that WM_STYLECHANGED can tell a real view change from any
  // other style change.
  m_view = m_state.View();
  RefreshColors();
  RefreshMetrics();
  // Made here rather than on WM_CREATE: a subclassing view may answer WM_CREATE itself.
  RECT client = m_layout.Client();
  m_state.header = ::CreateWindowExA(0, "SysHeader32", "", WS_CHILD | HDS_BUTTONS | HDS_FULLDRAG, 0,
                                     0, client.right, m_layout.HeaderHeight(), hwnd, 0);
  m_layout.Sync();
}

void ListViewControl::RefreshMetrics() {
  TEXTMETRIC tm = FontMetrics(m_state.hwnd->font);
  // A font reporting a height of zero or less falls back to 16, the same value as the field's
  // default.
  m_state.fontHeight = tm.tmHeight > 0 ? tm.tmHeight : 16;
}

void ListViewControl::RefreshColors() {
  // Only colours never set by message follow the system colours. Once LVM_SETBKCOLOR or
  // LVM_SETTEXTCOLOR clears the flag, WM_SYSCOLORCHANGE leaves that colour alone.
  if (m_defaultBk) m_state.bkColor = GetSysColor(COLOR_WINDOW);
  if (m_defaultText) m_state.textColor = GetSysColor(COLOR_WINDOWTEXT);
}

LRESULT ListViewControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The list messages are the 256 codes from LVM_FIRST up. Everything else, the header's WM_NOTIFY
  // included, goes to WindowMessage.
  if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
    return ListMessage(message, wParam, lParam);
  return WindowMessage(message, wParam, lParam);
}

LRESULT ListViewControl::ListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast goes through INT_PTR, so a WPARAM of -1 comes out as index -1 and fails the range
  // checks below instead of becoming a large positive number.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case LVM_GETBKCOLOR:
      return m_state.bkColor;
    case LVM_SETBKCOLOR:
      m_state.bkColor = static_cast<COLORREF>(lParam);
      m_defaultBk = false;
      m_layout.InvalidateAll();
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return m_state.textColor;
    case LVM_SETTEXTCOLOR:
      m_state.textColor = static_cast<COLORREF>(lParam);
      m_defaultText = false;
      m_layout.InvalidateItems();
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return m_state.textBkColor;
    case LVM_SETTEXTBKCOLOR:
      m_state.textBkColor = static_cast<COLORREF>(lParam);
      m_layout.InvalidateItems();
      return TRUE;
    case LVM_GETIMAGELIST:
      // The index must name one of the three image-list slots; any other value answers 0.
      return index >= 0 && index <= LVSIL_STATE ? reinterpret_cast<LRESULT>(m_state.images[index])
                                                : 0;
    case LVM_SETIMAGELIST:
      return SetImageList(index, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETITEMCOUNT:
      return m_state.items.Count();
    case LVM_GETITEMA:
      return m_items.Get(reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMA:
      return m_items.Set(reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_INSERTITEMA:
      return m_items.Insert(reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_INSERTITEMSA:
      return m_items.InsertMany(reinterpret_cast<const LVINSERTITEMSA*>(lParam));
    case LVM_DELETEITEM:
      return m_items.Delete(index);
    case LVM_DELETEALLITEMS:
      return m_items.DeleteAll();
    case LVM_GETNEXTITEM:
      return m_items.Next(index, static_cast<UINT>(lParam));
    case LVM_FINDITEMA:
      return m_items.Find(index, reinterpret_cast<const LVFINDINFOA*>(lParam));
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // As on the platform, rect->left carries the requested part code in, and the rectangle is
      // overwritten with the result.
      return rect != nullptr && m_layout.ItemRect(index, rect->left, rect) ? TRUE : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // For a subitem, rect->top carries the subitem index in and rect->left the part code.
      return rect != nullptr && m_layout.SubItemRect(index, rect->top, rect->left, rect) ? TRUE
                                                                                         : FALSE;
    }
    case LVM_GETSTRINGWIDTHA:
      return m_columns.StringWidth(reinterpret_cast<LPCSTR>(lParam));
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (info == nullptr) return -1;
      int subItem = info->iSubItem;
      LRESULT item = m_layout.HitTest(*info);
      // HitTest writes iSubItem, but plain LVM_HITTEST does not report subitems, so the caller's
      // value is put back.
      if (message == LVM_HITTEST) info->iSubItem = subItem;
      return item;
    }
    case LVM_QUERYINFOTIP: {
      auto* query = reinterpret_cast<LVINFOTIPQUERY*>(lParam);
      if (query == nullptr) return FALSE;
      LVHITTESTINFO hit;
      hit.pt = query->pt;
      int item = query->iItem;
      // With no item given, both the item and the subitem come from hit-testing the query point;
      // with an item given, subitem 0 is used.
      if (item < 0) item = m_layout.HitTest(hit);
      return m_notifier.InfoTip(item, query->iItem < 0 ? hit.iSubItem : 0, query->pszText,
                                query->cchTextMax);
    }
    case LVM_ENSUREVISIBLE:
      if (!m_state.items.Has(index)) return FALSE;
      m_layout.EnsureVisible(index, lParam != 0);
      return TRUE;
    case LVM_SCROLL: {
      // Vertical scrolling goes by whole lines, the nearest to the pixels asked.
      double lines = static_cast<double>(lParam) / m_layout.LineHeight();
      m_layout.ScrollTo(m_layout.TopLine() + static_cast<int>(std::lround(lines)),
                        m_layout.ScrollX() + index);
      return TRUE;
    }
    case LVM_REDRAWITEMS: {
      // The range from wParam to lParam is clipped to the existing items. On an empty list last is
      // -1 and nothing is invalidated.
      int last = std::min(static_cast<int>(lParam), m_state.items.Count() - 1);
      for (int i = std::max(0, index); i <= last; ++i) m_layout.InvalidateItem(i);
      return TRUE;
    }
    case LVM_GETCOLUMNA:
      return m_columns.Get(index, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA:
      return m_columns.Set(index, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_INSERTCOLUMNA:
      return m_columns.Insert(index, reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_DELETECOLUMN:
      return m_columns.Delete(index);
    case LVM_GETCOLUMNWIDTH:
      return m_columns.GetWidth(index);
    case LVM_SETCOLUMNWIDTH:
      // The width is a 16-bit signed value: 0xFFFF is LVSCW_AUTOSIZE.
      return m_columns.SetWidth(index,
                                static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case LVM_GETCOLUMNORDERARRAY:
      return m_columns.GetOrder(index, reinterpret_cast<int*>(lParam));
    case LVM_SETCOLUMNORDERARRAY:
      return m_columns.SetOrder(index, reinterpret_cast<const int*>(lParam));
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(m_state.header);
    case LVM_GETVIEWRECT:
      return ViewRect(reinterpret_cast<RECT*>(lParam));
    case LVM_GETTOPINDEX:
      return m_layout.TopIndex();
    case LVM_GETCOUNTPERPAGE:
      return m_layout.CountPerPage();
    case LVM_GETORIGIN: {
      auto* origin = reinterpret_cast<POINT*>(lParam);
      if (origin == nullptr) return FALSE;
      *origin = POINT{};
      // Report mode has no origin, as on the platform.
      if (m_state.IsReport()) return FALSE;
      origin->y = m_layout.TopLine() * m_layout.LineHeight();
      return TRUE;
    }
    case LVM_SETITEMSTATE:
      return m_items.SetStateMessage(index, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMSTATE:
      // Only the bits asked for in lParam are returned. For example, a selected, focused item with
      // mask LVIS_SELECTED answers LVIS_SELECTED alone.
      return m_state.items.Has(index) ? m_state.items.Row(index).state & static_cast<UINT>(lParam)
                                      : 0;
    case LVM_GETITEMTEXTA:
      return m_items.GetText(index, reinterpret_cast<LVITEMA*>(lParam));
    case LVM_SETITEMTEXTA:
      return m_items.SetText(index, reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_SETITEMCOUNT:
      // The owner-data count arrives in wParam, read through the same index cast.
      return m_items.SetCount(index);
    case LVM_SORTITEMS:
      // wParam is the caller's value handed to each comparison, and lParam is the compare
      // function.
      return m_items.Sort(static_cast<LPARAM>(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_GETSELECTEDCOUNT:
      return m_items.SelectedCount();
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return m_state.exStyle;
    case LVM_SETHOTITEM: {
      int old = m_state.hotItem;
      // An index that names no item clears the hot item. The previous hot item is returned either
      // way.
      m_items.SetHotItem(m_state.items.Has(index) ? index : -1);
      return old;
    }
    case LVM_GETHOTITEM:
      return m_state.hotItem;
    default:
      return 0;
  }
}

LRESULT ListViewControl::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      // Children are gone already; the items go without notifications.
      m_state.header = nullptr;
      m_state.items.Clear();
      return 0;
    case WM_PAINT:
      // The device context arrives in wParam as a CDC pointer.
      m_painter.Paint(reinterpret_cast<CDC*>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return m_painter.Erase(reinterpret_cast<CDC*>(wParam));
    case WM_SIZE:
      m_layout.Sync();
      return 0;
    case WM_STYLECHANGED:
      // Only a change of view resets both scroll positions. Every style change still relayouts and
      // repaints in full.
      if (m_state.View() != m_view) {
        m_view = m_state.View();
        ::SetScrollPos(m_state.hwnd, SB_VERT, 0);
        ::SetScrollPos(m_state.hwnd, SB_HORZ, 0);
      }
      m_layout.Sync();
      m_layout.InvalidateAll();
      return 0;
    case WM_SETFONT:
      m_state.hwnd->font = reinterpret_cast<HFONT>(wParam);
      // The header gets the same font so its titles match the rows.
      if (IsWindow(m_state.header)) ::SendMessage(m_state.header, WM_SETFONT, wParam, lParam);
      // The font height is refreshed before the relayout so that the new height is in place when
      // it runs. The lParam redraw flag decides only the repaint.
      RefreshMetrics();
      m_layout.Sync();
      if (lParam != 0) m_layout.InvalidateAll();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_state.hwnd->font);
    case WM_SYSCOLORCHANGE:
      RefreshColors();
      RefreshMetrics();
      m_layout.Sync();
      m_layout.InvalidateAll();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      m_input.FocusChanged(message == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      m_input.LButtonDown(static_cast<UINT>(wParam), PointOf(lParam), message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
      m_input.LButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      m_input.RButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_RBUTTONUP:
      m_input.RButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      m_input.MouseMove(PointOf(lParam));
      return 0;
    case WM_KEYDOWN:
      m_input.KeyDown(static_cast<UINT>(wParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // The thumb position is the high word, unsigned: 0 to 65535.
      m_input.Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel delta is the signed high word; for example, 0xFF88 becomes -120.
      m_input.Wheel(static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_NOTIFY:
      return OnHeaderNotify(reinterpret_cast<const NMHEADERA*>(lParam));
    case WM_CONTEXTMENU: {
      // Not taken here: the parent may show a menu, as for any child window.
      HWND parent = ::GetParent(m_state.hwnd);
      return parent != nullptr ? ::SendMessage(parent, WM_CONTEXTMENU, wParam, lParam) : 0;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // Never drawn: what the list is called, for a screen reader.
      return WindowTextProc(m_state.hwnd, message, wParam, lParam);
    default:
      return 0;
  }
}

LRESULT ListViewControl::OnHeaderNotify(const NMHEADERA* nm) {
  // Only notifications from this list's own header are acted on. The null check keeps a null
  // sender from matching the header handle cleared on WM_DESTROY.
  if (nm == nullptr || nm->hdr.hwndFrom == nullptr || nm->hdr.hwndFrom != m_state.header) return 0;
  switch (nm->hdr.code) {
    case HDN_ITEMCLICKA:
      m_notifier.ListView(LVN_COLUMNCLICK, -1, nm->iItem);
      return 0;
    case HDN_DIVIDERDBLCLICKA:
      // This goes through the same path as LVM_SETCOLUMNWIDTH with LVSCW_AUTOSIZE.
      m_columns.SetWidth(nm->iItem, LVSCW_AUTOSIZE);
      return 0;
    case HDN_ITEMCHANGEDA:
    case HDN_TRACKA:
    case HDN_ENDTRACKA:
      m_layout.Sync();
      m_layout.InvalidateItems();
      return 0;
    case HDN_ENDDRAG:
      // The header moves the item once this returns; the repaint comes after it.
      m_layout.InvalidateItems();
      return 0;
    case HDN_BEGINDRAG:
      // A nonzero answer to HDN_BEGINDRAG makes the header refuse the drag.
      return (m_state.exStyle & LVS_EX_HEADERDRAGDROP) ? 0 : 1;
    default:
      return 0;
  }
}

LRESULT ListViewControl::SetImageList(int which, HIMAGELIST list) {
  // A slot outside the three answers 0 and changes nothing. On success the previous list is
  // returned, and it is not destroyed here.
  if (which < LVSIL_NORMAL || which > LVSIL_STATE) return 0;
  HIMAGELIST old = m_state.images[which];
  m_state.images[which] = list;
  m_layout.Sync();
  m_layout.InvalidateAll();
  return reinterpret_cast<LRESULT>(old);
}

LRESULT ListViewControl::SetExtendedStyle(DWORD mask, DWORD style) {
  // A zero mask means all bits. For example, old 0b0101 with mask 0b0100 and style 0 gives 0b0001;
  // mask 0 with style 0b0010 gives 0b0010.
  if (mask == 0) mask = ~0u;
  DWORD old = m_state.exStyle;
  m_state.exStyle = (old & ~mask) | (style & mask);
  // This runs only when checkboxes are turned on. A state list the caller set is kept. The
  // built-in check images are made once and reused when checkboxes are turned on again.
  if ((m_state.exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
    if (m_state.StateImages() == nullptr) {
      if (!m_state.checkBoxes) m_state.checkBoxes = CreateCheckBoxImages();
      m_state.images[LVSIL_STATE] = m_state.checkBoxes.get();
    }
    m_items.ApplyCheckBoxes();
  }
  // With none of the activation or tracking styles there can be no hot item.
  if ((m_state.exStyle &
       (LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT)) == 0)
    m_items.SetHotItem(-1);
  m_layout.Sync();
  // Sync always runs, but a repaint happens only when the style actually changed.
  if (m_state.exStyle != old) m_layout.InvalidateAll();
  return old;
}

LRESULT ListViewControl::ViewRect(RECT* rect) const {
  if (rect == nullptr) return FALSE;
  *rect = RECT{};
  int count = m_state.items.Count();
  // An empty list succeeds with an all-zero rectangle.
  if (count == 0) return TRUE;
  RECT first = m_layout.Parts(0).bounds;
  RECT last = m_layout.Parts(count - 1).bounds;
  if (m_state.IsReport()) {
    *rect = RECT{first.left, first.top, first.right, last.bottom};
  } else {
    // In the other views, the width is one item's width times the items on a line, capped by the
    // count. For example, 40-pixel items at 5 per line give 120 for 3 items and 200 for 12.
    int width = (first.right - first.left) * std::min(count, m_layout.ItemsPerLine());
    *rect = RECT{first.left, first.top, first.left + width, last.bottom};
  }
  return TRUE;
}
