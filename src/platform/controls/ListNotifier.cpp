/*
 * Builds the WM_NOTIFY records of a list control and sends them to its parent. Every notification
 * goes through Send, which stamps the header with the list window, its id and the code. ListView
 * and Activate fill the item records. CellText and InfoTip ask the parent for texts and hand them
 * back bounded by the caller's buffer.
 */
#include "ListNotifier.h"

#include <cstring>

LRESULT ListNotifier::Send(NMHDR& hdr, int code) {
  HWND parent = ::GetParent(m_state.hwnd);
  // A parent that is being destroyed gets no notification, and the result is 0 as if there were no
  // parent.
  if (parent == nullptr || parent->destroying) return 0;
  hdr.hwndFrom = m_state.hwnd;
  hdr.idFrom = m_state.hwnd->id;
  hdr.code = code;
  return ::SendMessage(parent, WM_NOTIFY, m_state.hwnd->id, reinterpret_cast<LPARAM>(&hdr));
}

LRESULT ListNotifier::ListView(int code, int item, int subItem, LPARAM lParam, UINT newState,
                               UINT oldState, UINT changed) {
  NMLISTVIEW nm;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = lParam;
  return Send(nm.hdr, code);
}

LRESULT ListNotifier::Activate(int code, int item, int subItem, POINT point, UINT keyFlags) {
  NMITEMACTIVATE nm;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = point;
  nm.uKeyFlags = keyFlags;
  // Only an existing item supplies lParam and a state, and the same state goes into both the old
  // and the new field.
  if (m_state.items.Has(item)) {
    nm.lParam = m_state.items.Row(item).lParam;
    nm.uOldState = nm.uNewState = m_state.items.Row(item).state;
  }
  return Send(nm.hdr, code);
}

const char* ListNotifier::CellText(int item, int column, char* buffer, int capacity) {
  if (!m_state.items.Has(item)) return "";
  const ListRow& row = m_state.items.Row(item);
  const ListCell* cell = row.Cell(column);
  bool ownerData = (m_state.Style() & LVS_OWNERDATA) != 0;
  // Stored text is returned directly unless the list is owner-data or the cell is marked callback;
  // a missing cell gives "".
  if (!ownerData && (cell == nullptr || !cell->callback)) return cell ? cell->text.c_str() : "";
  if (buffer == nullptr || capacity <= 0) return "";
  buffer[0] = '\0';
  NMLVDISPINFOA info;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = item;
  info.item.iSubItem = column;
  info.item.lParam = row.lParam;
  info.item.pszText = buffer;
  info.item.cchTextMax = capacity;
  Send(info.hdr, LVN_GETDISPINFOA);
  // Terminating the last byte keeps the result a string even when the parent fills all capacity
  // bytes, e.g. byte 259 of a 260-byte buffer.
  buffer[capacity - 1] = '\0';
  // The parent may point pszText at its own string instead of filling buffer. A null pointer or
  // the callback marker gives "".
  if (info.item.pszText == nullptr || info.item.pszText == LPSTR_TEXTCALLBACKA) return "";
  return info.item.pszText;
}

LRESULT ListNotifier::InfoTip(int item, int subItem, char* text, int capacity) {
  if (text == nullptr || capacity <= 0) return FALSE;
  text[0] = '\0';
  if ((m_state.exStyle & LVS_EX_INFOTIP) == 0 || !m_state.items.Has(item)) return FALSE;
  char tip[INFOTIPSIZE] = {};
  NMLVGETINFOTIPA request;
  request.dwFlags = LVGIT_UNFOLDED;
  request.pszText = tip;
  request.cchTextMax = INFOTIPSIZE;
  request.iItem = item;
  request.iSubItem = subItem;
  request.lParam = m_state.items.Row(item).lParam;
  Send(request.hdr, LVN_GETINFOTIPA);
  tip[INFOTIPSIZE - 1] = '\0';  // whatever the parent wrote
  std::size_t length = std::strlen(tip);
  // The tip is cut to fit with its NUL: a 15-character tip and capacity 10 copy 9 bytes.
  if (length >= static_cast<std::size_t>(capacity)) length = static_cast<std::size_t>(capacity) - 1;
  std::memcpy(text, tip, length);
  text[length] = '\0';
  return length > 0 ? TRUE : FALSE;
}
