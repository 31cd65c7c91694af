#include "StandardControls.h"

#include <algorithm>
#include <memory>

#include "ButtonControl.h"
#include "EditControl.h"
#include "IpAddressControl.h"
#include "text/TextCopy.h"

namespace {

// Static text, icons and frames: nothing but a text to show.
class StaticControl final : public WindowControl {
 public:
  explicit StaticControl(HWND hwnd) : m_hwnd(hwnd) {}
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return StandardWindowProc(m_hwnd, message, wParam, lParam);
  }

 private:
  HWND m_hwnd;
};

}  // namespace

void RegisterDialogControls() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterWindowClass("Edit", [](HWND h) { return std::make_unique<EditControl>(h); });
  RegisterWindowClass("Button", [](HWND h) { return std::make_unique<ButtonControl>(h); });
  RegisterWindowClass("Static", [](HWND h) { return std::make_unique<StaticControl>(h); });
  RegisterWindowClass("SysIPAddress32",
                      [](HWND h) { return std::make_unique<IpAddressControl>(h); });
}

LRESULT StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  switch (message) {
    case WM_SETTEXT:
      hwnd->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(hwnd->text.size());
    case WM_GETTEXT: {
      // Cut where a character ends, as every copy into a caller's buffer is.
      return CopyTextToBuffer(reinterpret_cast<char*>(lParam), static_cast<std::size_t>(wParam),
                              hwnd->text.data(), hwnd->text.size());
    }
    case WM_SETFONT:
      hwnd->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(hwnd->font);
    default:
      return 0;
  }
}
