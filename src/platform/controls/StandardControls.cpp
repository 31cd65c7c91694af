/*
 * Registers the standard dialog control classes, each with a factory that builds its control
 * object for a new window. The static control passes every message to StandardWindowProc, which
 * adds a repaint after text changes to the shared text handling.
 */
#include "StandardControls.h"

#include <algorithm>
#include <memory>

#include "ButtonControl.h"
#include "EditControl.h"
#include "IpAddressControl.h"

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
  // The static flag makes every call after the first return at once.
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
  const LRESULT result = WindowTextProc(hwnd, message, wParam, lParam);
  // A text change repaints the whole window with erasing, but only if the window still exists
  // after the text procedure ran.
  if (message == WM_SETTEXT && IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}
