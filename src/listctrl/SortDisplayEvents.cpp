// CListBase messages after which the sort display is brought up to date (erasing with the
// tinted band, scrolling, colour and image list changes), and custom draw: the sort column's
// cells in the tint, the icon area repainted after column 0.
#include "listctrl/CListBase.h"

BOOL CListBase::OnEraseBkgnd(CDC* dc) {
  if (m_sort.PaintBand(dc)) return TRUE;
  return Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0 ? TRUE : FALSE;
}

void CListBase::OnHScroll(UINT code, UINT pos, CWnd*) {
  // The list's own scroll bar: no bar window goes with the message.
  Default(WM_HSCROLL,
          static_cast<WPARAM>(MAKELPARAM(static_cast<int>(code), static_cast<int>(pos))), 0);
  m_sort.RepaintOutsideItems();
}

void CListBase::OnSysColorChange() {
  Default(WM_SYSCOLORCHANGE, 0, 0);
  m_sort.SystemColoursChanged();
}

LRESULT CListBase::OnSetBkColor(WPARAM wParam, LPARAM lParam) {
  if (Default(LVM_SETBKCOLOR, wParam, lParam) == 0) return 0;
  m_sort.BackgroundChanged();
  return 1;
}

LRESULT CListBase::OnSetImageList(WPARAM wParam, LPARAM lParam) {
  LRESULT r = Default(LVM_SETIMAGELIST, wParam, lParam);
  if (static_cast<int>(wParam) == LVSIL_SMALL && lParam != 0) m_sort.InstallArrows();
  return r;
}

void CListBase::OnCustomDraw(NMHDR* nmhdr, LRESULT* result) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nmhdr);
  LRESULT answer = CDRF_DODEFAULT;
  switch (cd->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      answer = CDRF_NOTIFYITEMDRAW;
      break;
    case CDDS_ITEMPREPAINT:
      answer = CDRF_NOTIFYSUBITEMDRAW;
      break;
    case CDDS_SUBITEMPREPAINT:
      if (m_sort.TintOn()) {
        const int k = m_sort.SortColumnControlIndex();
        cd->clrTextBk = k >= 0 && k == cd->iSubItem ? m_sort.Tint() : ListBkColor();
        answer = CDRF_NEWFONT;
      }
      if (cd->iSubItem == 0) answer |= CDRF_NOTIFYPOSTPAINT;
      break;
    case CDDS_SUBITEMPOSTPAINT:
      RepaintIconArea(cd);
      break;
    default:
      break;
  }
  if (result != nullptr) *result = answer;
}
