// The device a dialog will change, named on the dialog's first two lines (its name, then its
// IP address and MAC) and in its title, so that nobody types a device's settings or password
// for another one.
#pragma once

#include <string>

class CDialog;

struct DeviceCaption {
  std::string name;       // as listed
  std::string addresses;  // "10.0.0.5, 00-1A-2B-3C-4D-01"
  bool Empty() const { return name.empty() && addresses.empty(); }
  // "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01)"
  std::string Title() const;
};

// Puts the caption into the dialog's device text (IDC_DEVICE) and its title; an empty caption
// leaves the template's.
void ShowDevice(CDialog& dialog, const DeviceCaption& device);
