#include "dialogs/DeviceCaption.h"

#include "platform/afx/CDialog.h"
#include "res/ResourceIds.h"

namespace {

// A name off the wire may hold line breaks or other control bytes: shown as blanks, the
// caption keeps its two lines.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

}  // namespace

std::string DeviceCaption::Title() const {
  if (addresses.empty()) return OneLine(name);
  return OneLine(name) + " (" + OneLine(addresses) + ")";
}

void ShowDevice(CDialog& dialog, const DeviceCaption& device) {
  if (device.Empty()) return;
  const std::string lines = OneLine(device.name) + "\n" + OneLine(device.addresses);
  if (HWND text = ::GetDlgItem(dialog.m_hWnd, IDC_DEVICE))
    ::SendMessage(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lines.c_str()));
  dialog.SetWindowText(device.Title());
}
