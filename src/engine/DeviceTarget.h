// A device as it was listed at one moment (when a command chose it, or when its change was
// checked): what the messages call it, its addresses and firmware, and the interfaces that
// heard it (a command goes out on one of those only). A copy: replies that arrive while a
// dialog is open change nothing of it.
#pragma once

#include <string>
#include <vector>

#include "devices/DeviceOrigins.h"
#include "platform/win/basic_types.h"

struct DeviceTarget {
  std::string label;  // "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01)"
  std::string name;   // as listed
  BYTE ip[4] = {};
  BYTE mask[4] = {};
  BYTE gateway[4] = {};
  BYTE mac[6] = {};
  std::string version;  // as listed ("1.20")
  BYTE model = 0;
  std::vector<DeviceOrigins::Origin> heardBy;  // in the order they first heard it
};
