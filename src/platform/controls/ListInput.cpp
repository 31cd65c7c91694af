/*
 * Turns mouse, key, focus and scroll messages into calls on three helpers: ListItemOps for
 * selection, focus, anchor and check boxes; ListLayout for hit testing and scrolling; and
 * ListNotifier for the parent's notifications. A press and its release are paired through
 * m_leftPressed and m_rightPressed, so a release without a press here sends nothing. The wheel's
 * leftover delta is kept in the shared list state between messages.
 */
#include "ListInput.h"

#include <algorithm>

#include "KeyState.h"

namespace {

// Pixels per horizontal step, used by the arrow keys in report view and by the scroll bar's line
// buttons.
constexpr int kHorizontalLine = 16;
constexpr int kWheelLines = 3;
// Function keys have consecutive virtual-key codes, so F1 + 9 is F10.
constexpr UINT kKeyF10 = VK_F1 + 9;
constexpr UINT kHotTracking =
    LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT;

}  // namespace

UINT ListInput::KeyFlags(UINT keys) {
  UINT flags = 0;
  if (keys & MK_CONTROL) flags |= LVKF_CONTROL;
  if (keys & MK_SHIFT) flags |= LVKF_SHIFT;
  return flags;
}

int ListInput::Hit(POINT pt, LVHITTESTINFO* info) const {
  info->pt = pt;
  return m_layout.HitTest(*info);
}

// With LVS_SINGLESEL the modifiers are ignored. Example: with the anchor on 2, Shift+click on 5
// selects 2..5 and clears the rest; with Ctrl as well, the rest stays selected. Without an anchor,
// the clicked item becomes it. A Ctrl click toggles the item and moves the anchor.
void ListInput::ClickSelect(int item, bool ctrl, bool shift) {
  bool single = (m_state.Style() & LVS_SINGLESEL) != 0;
  if (single || (!ctrl && !shift)) {
    m_items.SelectOnly(item);
    m_items.SetState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    m_items.SetAnchor(item);
  } else if (shift) {
    int anchor = m_items.AnchorItem();
    if (anchor < 0) {
      anchor = item;
      m_items.SetAnchor(item);
    }
    m_items.SelectRange(anchor, item, ctrl);
    m_items.SetState(item, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    bool selected = m_state.items.Has(item) && (m_state.items.Row(item).state & LVIS_SELECTED);
    m_items.SetState(item, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    m_items.SetState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    m_items.SetAnchor(item);
  }
}

void ListInput::LButtonDown(UINT keys, POINT pt, bool doubleClick) {
  if (!m_state.HasFocus()) ::SetFocus(m_state.hwnd);
  LVHITTESTINFO info;
  int item = Hit(pt, &info);
  // A double-click's press leaves the flag down, so its release sends no NM_CLICK after the
  // NM_DBLCLK.
  m_leftPressed = !doubleClick;
  if (item >= 0 && info.flags == LVHT_ONITEMSTATEICON && (m_state.exStyle & LVS_EX_CHECKBOXES)) {
    m_items.ToggleCheck(item);
  } else if (item >= 0) {
    ClickSelect(item, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
  } else if ((keys & (MK_CONTROL | MK_SHIFT)) == 0) {
    m_items.DeselectAll();
  }
  // Sent with the hit-test result, which is negative when no item is hit.
  if (doubleClick) m_notifier.Activate(NM_DBLCLK, item, info.iSubItem, pt, KeyFlags(keys));
}

void ListInput::LButtonUp(UINT keys, POINT pt) {
  if (!m_leftPressed) return;
  m_leftPressed = false;
  LVHITTESTINFO info;
  int item = Hit(pt, &info);
  m_notifier.Activate(NM_CLICK, item, info.iSubItem, pt, KeyFlags(keys));
}

// Right-clicking a selected item keeps the whole selection, so a context menu can act on all of
// it. An unselected item becomes the only selection unless Ctrl is down; either way it takes the
// focus.
void ListInput::RButtonDown(UINT keys, POINT pt) {
  if (!m_state.HasFocus()) ::SetFocus(m_state.hwnd);
  LVHITTESTINFO info;
  int item = Hit(pt, &info);
  m_rightPressed = true;
  if (item >= 0) {
    bool selected = m_state.items.Row(item).state & LVIS_SELECTED;
    if (!selected && (keys & MK_CONTROL) == 0) m_items.SelectOnly(item);
    m_items.SetState(item, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if ((keys & (MK_CONTROL | MK_SHIFT)) == 0) {
    m_items.DeselectAll();
  }
}

void ListInput::RButtonUp(UINT keys, POINT pt) {
  if (!m_rightPressed) return;
  m_rightPressed = false;
  LVHITTESTINFO info;
  int item = Hit(pt, &info);
  m_notifier.Activate(NM_RCLICK, item, info.iSubItem, pt, KeyFlags(keys));
}

void ListInput::MouseMove(POINT pt) {
  if ((m_state.exStyle & kHotTracking) == 0) return;
  LVHITTESTINFO info;
  int item = Hit(pt, &info);
  // Only a hit on the item itself counts; anywhere else clears the hot item with -1.
  m_items.SetHotItem((info.flags & LVHT_ONITEM) ? item : -1);
}

// Targets out of range are clamped: with focus on 2, Up with 4 items per line gives -2, which
// becomes 0. With Shift and no anchor, the anchor is taken from the focused item, or from the
// target if nothing is focused.
void ListInput::MoveFocus(int target, bool ctrl, bool shift) {
  int count = m_state.items.Count();
  if (count == 0) return;
  target = std::clamp(target, 0, count - 1);
  bool single = (m_state.Style() & LVS_SINGLESEL) != 0;
  if (shift && !single) {
    int anchor = m_items.AnchorItem();
    if (anchor < 0) {
      int focused = m_items.FocusedItem();
      anchor = focused >= 0 ? focused : target;
      m_items.SetAnchor(anchor);
    }
    m_items.SelectRange(anchor, target, ctrl);
    m_items.SetState(target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (ctrl && !single) {
    m_items.SetState(target, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    m_items.SelectOnly(target);
    m_items.SetState(target, LVIS_FOCUSED, LVIS_FOCUSED);
    m_items.SetAnchor(target);
  }
  m_layout.EnsureVisible(target, false);
}

void ListInput::KeyDown(UINT key) {
  bool ctrl = KeyState::IsDown(VK_CONTROL);
  bool shift = KeyState::IsDown(VK_SHIFT);
  bool report = m_state.IsReport();
  int count = m_state.items.Count();
  int focused = m_items.FocusedItem();
  int page = std::max(1, m_layout.CountPerPage());
  int perLine = m_layout.ItemsPerLine();
  switch (key) {
    // Goes through SetStateMessage with -1, which selects every item and sends one LVN_ITEMCHANGED
    // for all of them.
    case 'A':
      if (ctrl && (m_state.Style() & LVS_SINGLESEL) == 0) {
        LVITEMA all;
        all.state = all.stateMask = LVIS_SELECTED;
        m_items.SetStateMessage(-1, &all);
      }
      return;
    case VK_SPACE:
      if (focused < 0) return;
      if (m_state.exStyle & LVS_EX_CHECKBOXES)
        m_items.ToggleCheck(focused);
      else if (ctrl)
        m_items.SetState(focused,
                         (m_state.items.Row(focused).state & LVIS_SELECTED) ? 0 : LVIS_SELECTED,
                         LVIS_SELECTED);
      else
        m_items.SelectOnly(focused);
      return;
    case VK_UP:
      MoveFocus(focused < 0 ? 0 : focused - perLine, ctrl, shift);
      return;
    case VK_DOWN:
      MoveFocus(focused < 0 ? 0 : focused + perLine, ctrl, shift);
      return;
    case VK_LEFT:
    case VK_RIGHT:
      // Report view scrolls sideways instead of moving the focus.
      if (report) {
        int step = key == VK_LEFT ? -kHorizontalLine : kHorizontalLine;
        m_layout.ScrollTo(m_layout.TopLine(), m_layout.ScrollX() + step);
      } else {
        MoveFocus(focused < 0 ? 0 : focused + (key == VK_LEFT ? -1 : 1), ctrl, shift);
      }
      return;
    case VK_HOME:
      MoveFocus(0, ctrl, shift);
      return;
    case VK_END:
      MoveFocus(count - 1, ctrl, shift);
      return;
    case VK_PRIOR: {
      // The first press goes to the top of the page, the next ones a page further.
      int top = std::max(0, m_layout.TopIndex());
      // Example: with top 10 and page 5, focus on 12 goes to 10 and focus on 10 goes to 5; with no
      // focus the target is -6, clamped to 0.
      MoveFocus(focused > top ? top : focused - page, ctrl, shift);
      return;
    }
    case VK_NEXT: {
      // Example: with top 10 and page 5, bottom is 14. Focus on 12 goes to 14, or to the last item
      // if that comes sooner; focus on 14 goes to 19; with no focus the target is page - 1.
      int bottom = std::max(0, m_layout.TopIndex()) + page - 1;
      MoveFocus(focused >= 0 && focused < bottom ? std::min(bottom, count - 1) : focused + page,
                ctrl, shift);
      return;
    }
    case VK_ESCAPE:
      if (HeaderControl* header = m_state.Header()) header->CancelDrag();
      return;
    case VK_APPS:
      RequestContextMenu();
      return;
    case kKeyF10:
      if (shift) RequestContextMenu();
      return;
    default:
      return;
  }
}

void ListInput::RequestContextMenu() {
  // The keyboard's request carries no point: (-1, -1) tells the handler to place the menu
  // itself. The window's own handler sees it first; by default it goes on to the parent.
  ::SendMessage(m_state.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_state.hwnd),
                MAKELPARAM(-1, -1));
}

// Only visible rows that are selected or focused are repainted, and the walk stops at the first
// index that is not an item.
void ListInput::FocusChanged(bool gained) {
  NMHDR hdr;
  m_notifier.Send(hdr, gained ? NM_SETFOCUS : NM_KILLFOCUS);
  // Selection and focus look different with and without the focus.
  int first = 0;
  int last = -1;
  m_layout.VisibleRange(m_layout.Client(), &first, &last);
  for (int i = first; i <= last && m_state.items.Has(i); ++i)
    if (m_state.items.Row(i).state & (LVIS_SELECTED | LVIS_FOCUSED)) m_layout.InvalidateItem(i);
}

// value aliases the top line or the horizontal offset, so one switch serves both bars and the
// other value stays as it was. Vertical steps are one line and the scroll bar's page; horizontal
// steps are 16 pixels and the client width. The result goes to ScrollTo unbounded here, with
// SB_BOTTOM aiming at the item count or the total width.
void ListInput::Scroll(int bar, UINT code, int pos) {
  int top = m_layout.TopLine();
  int x = m_layout.ScrollX();
  int& value = bar == SB_VERT ? top : x;
  int line = bar == SB_VERT ? 1 : kHorizontalLine;
  int page = bar == SB_VERT ? std::max(1, m_state.hwnd->scrollPage[SB_VERT])
                            : std::max(1, static_cast<int>(m_layout.Client().right));
  switch (code) {
    case SB_LINEUP:
      value -= line;
      break;
    case SB_LINEDOWN:
      value += line;
      break;
    case SB_PAGEUP:
      value -= page;
      break;
    case SB_PAGEDOWN:
      value += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      value = pos;
      break;
    case SB_TOP:
      value = 0;
      break;
    case SB_BOTTOM:
      value = bar == SB_VERT ? m_state.items.Count() : m_layout.TotalWidth();
      break;
    default:
      return;
  }
  m_layout.ScrollTo(top, x);
}

// Partial deltas add up: two deltas of 60 make one notch, scrolling up 3 lines with nothing left
// over. Division truncates toward zero, so -200 gives -1 notch and leaves -80.
void ListInput::Wheel(int delta) {
  m_state.wheelRemainder += delta;
  int notches = m_state.wheelRemainder / WHEEL_DELTA;
  if (notches == 0) return;
  m_state.wheelRemainder -= notches * WHEEL_DELTA;
  m_layout.ScrollTo(m_layout.TopLine() - notches * kWheelLines, m_layout.ScrollX());
}
