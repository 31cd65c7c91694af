// CListBase row painting: an owner-drawn row cell by cell in display order, and the first
// column's icon area after the control painted a row itself.
#include <algorithm>

#include "listctrl/CListBase.h"
#include "platform/system/CFont.h"
#include "platform/system/Services.h"

namespace {

constexpr DWORD kHotTrackingBits =
    LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE | LVS_EX_UNDERLINEHOT;

// The label box of a row drawn without full-row select: the text's width plus a margin,
// aligned like the label column and cut to the label rectangle.
RECT LabelBox(const RECT& label, int align, int textWidth) {
  RECT box = label;
  switch (align) {
    case 0:
      box.right = label.left + textWidth + 8;
      break;
    case 1:
      box.left = label.right - (textWidth + 8);
      break;
    case 2:
      box.left = label.left + ((label.right - label.left) - (textWidth + 12)) / 2;
      box.right = box.left + textWidth + 12;
      break;
    default:
      return label;
  }
  box.left = std::max(box.left, label.left);
  box.right = std::min(box.right, label.right);
  return box;
}

// A cell's text rectangle: the label rectangle narrowed in the label cell, the cell narrowed
// by 6 pixels a side in any other.
RECT CellTextRect(const RECT& cell, const RECT& label, bool labelCell, bool column0) {
  RECT text = cell;
  if (labelCell) {
    text = label;
    text.left += 2;
    text.right -= column0 ? 2 : 6;
  } else {
    text.left += 6;
    text.right -= 6;
  }
  return text;
}

}  // namespace

// What the row's state makes of its painting, worked out once before its cells.
struct CListBase::RowLook {
  int item = -1;
  bool hasFocus = false;
  bool highlighted = false;  // selected, with the focus or with the selection always shown
  bool focused = false;      // the focused item of the focused list
  bool fullRow = false;
  bool hotFont = false;  // underlined, as hot tracking shows it
  RECT bounds;
  RECT label;      // the label rectangle
  RECT focusRect;  // with full-row; without it, the label box once a cell sets it
  int order0 = 0;  // column 0's display position
  COLORREF selectionBk = 0;
  COLORREF normalText = 0;
  COLORREF highlightText = 0;
  COLORREF listBk = 0;
  int sortIndex = -1;  // control index of the tinted column, -1 for none
};

void CListBase::PaintRow(const DRAWITEMSTRUCT* dis) {
  if (dis == nullptr || dis->hDC == nullptr) return;
  CDC* dc = dis->hDC;
  const int i = static_cast<int>(dis->itemID);
  // The item's column 0; a row that cannot be read is not painted.
  std::unique_ptr<SavedItem> row = FetchItem(i, 0);
  if (!row) return;
  RowLook look;
  if (!LookOfRow(i, row->desc.state, &look)) return;

  CFont underlined;
  const HFONT previousFont = look.hotFont ? SelectUnderlinedFont(dc, &underlined) : nullptr;
  const LVITEMA imageDesc = LabelImageDesc(i, row->desc);

  // Cell by cell in display order, until a column cannot be read.
  int cellLeft = look.bounds.left;
  for (int p = 0;; ++p) {
    const int k = m_link.HeaderIndexAt(p);
    LVCOLUMNA column;
    column.mask = LVCF_FMT | LVCF_WIDTH;
    if (k < 0 ||
        Direct(LVM_GETCOLUMNA, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&column)) == 0)
      break;
    std::unique_ptr<SavedItem> fetched = k == 0 ? nullptr : FetchItem(i, k);
    LVITEMA empty;
    LVITEMA& cellDesc = k == 0 ? row->desc : (fetched ? fetched->desc : empty);
    const RECT cell{cellLeft, look.bounds.top, cellLeft + column.cx, look.bounds.bottom};
    cellLeft = cell.right;
    PaintRowCell(dc, look, p, k, column, cell, cellDesc, imageDesc);
  }

  if (look.hotFont) dc->SelectFont(previousFont);
  if (look.focused) {
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->DrawFocusRect(look.focusRect);
  }
}

bool CListBase::LookOfRow(int i, UINT state, RowLook* look) const {
  look->item = i;
  look->hasFocus = ListHwnd() != nullptr && ::GetFocus() == ListHwnd();
  const bool selected = (state & LVIS_SELECTED) != 0;
  look->highlighted = selected && (look->hasFocus || (ListStyle() & LVS_SHOWSELALWAYS) != 0);
  look->focused = (state & LVIS_FOCUSED) != 0 && look->hasFocus;
  look->fullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
  look->hotFont = ((m_dwExStyle & LVS_EX_TWOCLICKACTIVATE) != 0 && selected) ||
                  ((m_dwExStyle & LVS_EX_ONECLICKACTIVATE) != 0 &&
                   (m_dwExStyle & LVS_EX_UNDERLINEHOT) != 0 && i == m_nHotRow);
  look->bounds.left = LVIR_BOUNDS;
  if (Direct(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&look->bounds)) == 0)
    return false;
  look->label = look->bounds;
  m_geometry.CellBounds(i, 0, 2, &look->label);
  look->order0 = m_link.HeaderOrderOf(0);

  look->focusRect = look->bounds;
  if (look->fullRow && (look->order0 == 0 || m_geometry.LabelInLeadColumn())) {
    const int leadWidth =
        static_cast<int>(Direct(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(m_link.HeaderIndexAt(0))));
    look->focusRect.left = std::min(static_cast<int>(look->label.left), leadWidth);
  }

  look->selectionBk = look->hasFocus ? (i == m_nHotRow ? m_clrHot : GetSysColor(COLOR_HIGHLIGHT))
                                     : GetSysColor(COLOR_BTNFACE);
  look->normalText = look->hotFont ? m_clrHot : GetSysColor(COLOR_WINDOWTEXT);
  look->highlightText = look->hasFocus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look->normalText;
  look->listBk = ListBkColor();
  look->sortIndex = m_sort.TintOn() ? m_sort.SortColumnControlIndex() : -1;
  return true;
}

HFONT CListBase::SelectUnderlinedFont(CDC* dc, CFont* underlined) const {
  LOGFONTA lf;
  CFont::GetLogFont(reinterpret_cast<HFONT>(SendToList(WM_GETFONT)), &lf);
  lf.lfUnderline = 1;
  underlined->CreateFontIndirect(&lf);
  return dc->SelectFont(*underlined);
}

LVITEMA CListBase::LabelImageDesc(int i, const LVITEMA& row) const {
  // The saved description of column 0 with the control's current state, so that icons and
  // check marks follow state changes made after insertion.
  const auto* record = reinterpret_cast<const ROW_RECORD*>(row.lParam);
  LVITEMA imageDesc = row;
  if (record != nullptr && record->m_cells.Read(0, &imageDesc)) imageDesc.iItem = i;
  imageDesc.state = row.state;
  return imageDesc;
}

void CListBase::PaintRowCell(CDC* dc, RowLook& look, int p, int k, const LVCOLUMNA& column,
                             const RECT& cell, LVITEMA& cellDesc, const LVITEMA& imageDesc) {
  // Geometry: the cell's background, its text rectangle and the width its text takes.
  const COLORREF cellBk = k == look.sortIndex ? m_sort.Tint() : look.listBk;
  const bool labelCell = m_geometry.LabelInLeadColumn() ? p == 0 : k == 0;
  const RECT textRect = CellTextRect(cell, look.label, labelCell, k == 0);
  const int textWidth = textRect.right > textRect.left
                            ? TextFitWidth(textRect.right - textRect.left, dc, cellDesc)
                            : 0;

  // The label box; without full-row it is also what the focus rectangle surrounds.
  RECT box = look.label;
  if (labelCell && !look.fullRow && (look.highlighted || look.focused)) {
    const int align = k == 0 ? m_nFirstColumnFormat : (column.fmt & LVCFMT_JUSTIFYMASK);
    box = LabelBox(look.label, align, textWidth);
    look.focusRect = box;
  }

  // Column 0 moved away from the front under full-row is highlighted over its whole width.
  const bool boxed = labelCell && !(k == 0 && look.order0 > 0 && look.fullRow);
  PaintCellBackground(dc, look, cell, boxed ? &box : nullptr, cellBk);

  if (labelCell) {
    RECT r;
    if (m_geometry.StateImageBounds(look.item, &r)) PaintStateImage(dc, imageDesc, r);
    if (m_geometry.CellBounds(look.item, 0, 1, &r)) PaintItemIcon(dc, imageDesc, r);
  }
  cellDesc.iSubItem = m_columns.ColumnFromControlIndex(k);
  PaintCellText(dc, cellDesc, column, textRect);
}

void CListBase::PaintCellBackground(CDC* dc, const RowLook& look, const RECT& cell, const RECT* box,
                                    COLORREF cellBk) const {
  if (box != nullptr && look.highlighted) {
    // The label box in the selection colour, the rest of the cell as any other.
    if (box->left > cell.left)
      dc->FillSolidRect(RECT{cell.left, cell.top, box->left - 1, cell.bottom}, cellBk);
    dc->DrawSelectionBackground(*box, look.hasFocus, look.selectionBk);
    if (box->right < cell.right)
      dc->FillSolidRect(RECT{box->right + 1, cell.top, cell.right, cell.bottom}, cellBk);
    dc->SetBkColor(look.selectionBk);
    dc->SetTextColor(look.highlightText);
  } else if (look.highlighted && look.fullRow) {
    dc->DrawSelectionBackground(cell, look.hasFocus, look.selectionBk);
    dc->SetBkColor(look.selectionBk);
    dc->SetTextColor(look.highlightText);
  } else {
    dc->FillSolidRect(cell, cellBk);
    dc->SetBkColor(cellBk);
    dc->SetTextColor(look.normalText);
  }
}

void CListBase::RepaintIconArea(NMLVCUSTOMDRAW* cd) {
  CDC* dc = cd->nmcd.hdc;
  if (dc == nullptr) return;
  const int i = static_cast<int>(cd->nmcd.dwItemSpec);
  RECT header0;
  if (::SendMessage(HeaderHwnd(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&header0)) == 0)
    return;
  const int w0 = header0.right - header0.left;
  const int x0 = header0.left - ::GetScrollPos(ListHwnd(), SB_HORZ);
  const bool leftmost = header0.left == 0;
  const bool hasFocus = ListHwnd() != nullptr && ::GetFocus() == ListHwnd();
  RECT label;
  label.left = LVIR_LABEL;
  if (Direct(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&label)) == 0)
    return;
  LVITEMA it;
  it.mask = LVIF_IMAGE | LVIF_STATE;
  it.iItem = i;
  it.iSubItem = 0;
  it.stateMask = 0xF003;
  SendToList(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
  const bool selected = (it.state & LVIS_SELECTED) != 0;

  const COLORREF plain =
      m_sort.TintOn() && m_sort.SortColumnControlIndex() == 0 ? m_sort.Tint() : ListBkColor();
  COLORREF fill = plain;
  if (!leftmost && (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0) {
    if (selected && hasFocus && (m_dwExStyle & kHotTrackingBits) != 0 &&
        static_cast<int>(SendToList(LVM_GETHOTITEM)) == i)
      fill = m_clrHot;
    else if (selected && hasFocus)
      fill = GetSysColor(COLOR_HIGHLIGHT);
    else if (selected && (ListStyle() & LVS_SHOWSELALWAYS) != 0)
      fill = GetSysColor(COLOR_BTNFACE);
  }
  dc->FillSolidRect(RECT{x0, label.top, std::min(label.left, label.right), label.bottom}, fill);
  if (w0 <= m_geometry.StateGap()) return;

  const UINT style = selected && hasFocus ? ILD_SELECTED : ILD_NORMAL;
  auto states = reinterpret_cast<HIMAGELIST>(Direct(LVM_GETIMAGELIST, LVSIL_STATE));
  const int n = static_cast<int>((it.state >> 12) & 0xFu);
  RECT s;
  int cx = 0, cy = 0;
  if (states != nullptr && n > 0 && n - 1 < states->Count() && states->GetImageSize(&cx, &cy) &&
      m_geometry.StateImageBounds(i, &s))
    dc->DrawImage(states, n - 1, s.left, s.top, std::min(cx, static_cast<int>(s.right - s.left)),
                  std::min(cy, static_cast<int>(s.bottom - s.top)), CLR_NONE, CLR_DEFAULT, style,
                  SRCCOPY);
  auto small = reinterpret_cast<HIMAGELIST>(Direct(LVM_GETIMAGELIST, LVSIL_SMALL));
  const int m = it.iImage;
  RECT icon;
  icon.left = LVIR_ICON;
  if (small != nullptr && m > 0 && m < small->Count() && small->GetImageSize(&cx, &cy) &&
      Direct(LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&icon)) != 0 &&
      icon.left - x0 < w0)
    dc->DrawImage(small, m, icon.left, icon.top, std::min(w0 - (icon.left - x0), cx),
                  std::min(static_cast<int>(icon.bottom - icon.top), cy), CLR_NONE, CLR_DEFAULT,
                  style, SRCCOPY);
}
