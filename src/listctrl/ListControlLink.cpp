/*
 * Thin wrappers that reach the fronted list window and its header control. Every call except
 * Default goes through List(), which gives a null handle when there is no window.
 */
#include "listctrl/ListControlLink.h"

HWND ListControlLink::Header() const {
  return reinterpret_cast<HWND>(Direct(LVM_GETHEADER));
}

LRESULT ListControlLink::Direct(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::CallControlProc(List(), message, wParam, lParam);
}

LRESULT ListControlLink::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(List(), message, wParam, lParam);
}

LRESULT ListControlLink::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (m_list == nullptr) return 0;
  return m_list->DefWindowProc(message, wParam, lParam);
}

DWORD ListControlLink::Style() const {
  return ::GetWindowStyle(List());
}

int ListControlLink::ItemCount() const {
  return static_cast<int>(Send(LVM_GETITEMCOUNT));
}

COLORREF ListControlLink::BkColor() const {
  return static_cast<COLORREF>(Send(LVM_GETBKCOLOR));
}

// Asks the header for HDI_ORDER only; a zero reply from HDM_GETITEMA, or having no header, gives
// -1.
int ListControlLink::HeaderOrderOf(int headerItem) const {
  HWND header = Header();
  if (header == nullptr) return -1;
  HDITEMA item;
  item.mask = HDI_ORDER;
  if (::SendMessage(header, HDM_GETITEMA, static_cast<WPARAM>(headerItem),
                    reinterpret_cast<LPARAM>(&item)) == 0)
    return -1;
  return item.iOrder;
}

int ListControlLink::HeaderIndexAt(int displayPos) const {
  return static_cast<int>(
      ::SendMessage(Header(), HDM_ORDERTOINDEX, static_cast<WPARAM>(displayPos), 0));
}

HIMAGELIST ListControlLink::ImageList(int which) const {
  return reinterpret_cast<HIMAGELIST>(Direct(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
}
