// The list window the extension stands in front of, and the three ways to its control: the
// control's own procedure (Direct), a message through the extension, which translates column
// numbers (Send), and default processing of the message being handled (Default).
#pragma once

#include "platform/afx/CWnd.h"

class ListControlLink final {
 public:
  explicit ListControlLink(CWnd* list) : m_list(list) {}

  CWnd* Window() const { return m_list; }
  HWND List() const { return m_list != nullptr ? m_list->m_hWnd : nullptr; }
  HWND Header() const;
  bool IsHeader(HWND hwnd) const { return hwnd != nullptr && hwnd == Header(); }

  LRESULT Direct(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

  DWORD Style() const;
  bool IsOwnerDrawn() const { return (Style() & LVS_OWNERDRAWFIXED) != 0; }
  int ItemCount() const;
  COLORREF BkColor() const;
  // A header item's display position, -1 when the header cannot say.
  int HeaderOrderOf(int headerItem) const;
  // The header item at a display position.
  int HeaderIndexAt(int displayPos) const;
  // The control's image list of a kind (LVSIL_SMALL, LVSIL_STATE ...).
  HIMAGELIST ImageList(int which) const;

 private:
  CWnd* m_list;
};
