/*
 * Finds the rectangles of a row's cell, icon, label and state image by asking the control for item
 * and subitem rectangles through CallControlProc. When the label is shown in the lead column and
 * column 0 is not displayed first, the icon and label are moved onto the cell that is shown first,
 * keeping their offset from column 0's left. The icon and label parts build on part 0 through
 * recursive calls. StateImageBounds combines the base cell with the icon part and works out the
 * gap before the state image only once.
 */
#include "listctrl/ListRowGeometry.h"

#include <algorithm>

#include "platform/system/CImageList.h"

namespace {

bool ItemRect(HWND list, int item, int code, RECT* rect) {
  // LVM_GETITEMRECT takes its rectangle code in the left member.
  rect->left = code;
  return ::CallControlProc(list, LVM_GETITEMRECT, static_cast<WPARAM>(item),
                           reinterpret_cast<LPARAM>(rect)) != 0;
}

bool SubItemRect(HWND list, int item, int controlIndex, RECT* rect) {
  // LVM_GETSUBITEMRECT takes the subitem in top and the code in left.
  rect->top = controlIndex;
  rect->left = LVIR_BOUNDS;
  return ::CallControlProc(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item),
                           reinterpret_cast<LPARAM>(rect)) != 0;
}

}  // namespace

bool ListRowGeometry::CellBounds(int item, int controlIndex, int part, RECT* rect) const {
  if (rect == nullptr) return false;
  const HWND list = m_link.List();
  const bool leadMoved = m_labelInLeadColumn && m_link.HeaderOrderOf(0) > 0;
  switch (part) {
    case 0: {
      RECT cell;
      if (!SubItemRect(list, item, controlIndex, &cell)) return false;
      if (controlIndex == 0) {
        // The control reports the whole row for column 0.
        RECT label;
        if (!ItemRect(list, item, LVIR_LABEL, &label)) return false;
        cell.right = label.right;
        const int order0 = m_link.HeaderOrderOf(0);
        // When column 0 is displayed at position 2, its left edge is the right edge of the column
        // at position 1.
        if (order0 > 0) {
          RECT before;
          if (!SubItemRect(list, item, m_link.HeaderIndexAt(order0 - 1), &before)) return false;
          cell.left = before.right;
        }
      }
      *rect = cell;
      return true;
    }
    case 1: {
      RECT icon, cell0;
      if (!ItemRect(list, item, LVIR_ICON, &icon) || !CellBounds(item, 0, 0, &cell0)) return false;
      if (leadMoved) {
        const int lead = m_link.HeaderIndexAt(0);
        RECT leadCell;
        if (!CellBounds(item, lead, 0, &leadCell)) return false;
        // The icon keeps its distance from the cell's left. With an icon at 20..36, column 0
        // starting at 0, the lead cell at 100 and a lead width of 30, the icon becomes 120..136,
        // and since 36 >= 30 its right edge is cut to 129.
        const int distance = icon.left - cell0.left;
        const int width = icon.right - icon.left;
        const int leadWidth =
            static_cast<int>(m_link.Direct(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(lead)));
        icon.left = leadCell.left + distance;
        icon.right = icon.left + width;
        if (distance + width >= leadWidth) icon.right = leadCell.left + leadWidth - 1;
      } else {
        icon.right = std::min(icon.right, cell0.right);
      }
      *rect = icon;
      return true;
    }
    case 2: {
      RECT label;
      if (!ItemRect(list, item, LVIR_LABEL, &label)) return false;
      if (leadMoved) {
        RECT cell0, leadCell;
        if (!CellBounds(item, 0, 0, &cell0) ||
            !CellBounds(item, m_link.HeaderIndexAt(0), 0, &leadCell))
          return false;
        // The label takes the lead cell's box, shifted right by its offset inside column 0.
        const int shift = label.left - cell0.left;
        label = leadCell;
        label.left += shift;
      }
      *rect = label;
      return true;
    }
    default:
      return false;
  }
}

bool ListRowGeometry::StateImageBounds(int item, RECT* rect) const {
  if (rect == nullptr) return false;
  RECT base, icon;
  // The state image sits in the lead column in label mode, and in column 0 otherwise.
  const int baseColumn = m_labelInLeadColumn ? m_link.HeaderIndexAt(0) : 0;
  if (!CellBounds(item, baseColumn, 0, &base) || !CellBounds(item, 0, 1, &icon)) return false;
  RECT r{base.left, base.top, icon.left, base.bottom};
  if (!IsRectEmpty(icon)) r.right = icon.left - 1;
  if (!m_stateGapKnown) {
    int cx = 0;
    HIMAGELIST states = m_link.ImageList(LVSIL_STATE);
    if (states == nullptr || !states->GetImageSize(&cx, nullptr))
      m_stateGap = 4;
    else
      m_stateGap = std::clamp((r.right - r.left) - cx, 0, 4);
    m_stateGapKnown = true;
  }
  r.left += m_stateGap;
  // The right edge is kept at least one pixel inside the base cell.
  if (r.right >= base.right) r.right = base.right - 1;
  *rect = r;
  return true;
}
