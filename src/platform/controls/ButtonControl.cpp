/*
 * Recognises push buttons by window class and style type, and turns BM_CLICK or a Space key press
 * into WM_COMMAND/BN_CLICKED to the parent; every other message goes to the standard window
 * procedure.
 */
#include "ButtonControl.h"

#include "StandardControls.h"

bool ButtonControl::IsPushButton(HWND hwnd) {
  if (!IsWindow(hwnd) || hwnd->className != "Button") return false;
  DWORD type = hwnd->style & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool ButtonControl::IsDefaultPushButton(HWND hwnd) {
  return IsPushButton(hwnd) && (hwnd->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

LRESULT ButtonControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_CLICK:
      Click();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) Click();
      return 0;
    default:
      return StandardWindowProc(m_hwnd, message, wParam, lParam);
  }
}

void ButtonControl::Click() {
  // Disabled buttons and other button types, such as group boxes, ignore the click.
  if (!IsPushButton(m_hwnd) || (m_hwnd->style & WS_DISABLED) != 0) return;
  ::SendMessage(m_hwnd->parent, WM_COMMAND, MAKEWPARAM(m_hwnd->id, BN_CLICKED),
                reinterpret_cast<LPARAM>(m_hwnd));
}
