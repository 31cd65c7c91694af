// A device list as `lanorix scan --format json` writes it, read back for diff: one JSON array
// of objects, each with the strings name, ip, mask, gateway, mac and version (mac a MAC
// address), and optionally interface (a string) and warnings (an array of strings); other
// keys (model, local_address, any other) may hold any JSON value and are not compared.
//
// Anything else is refused with the line where the reading stopped: text that is not JSON
// (RFC 8259, UTF-8; a byte order mark at the start is allowed), values nested more than 64
// deep, a key given twice in one device, a missing or mistyped key, a MAC that is no MAC
// address, and two devices with one MAC (a device is known by its MAC).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/WatchState.h"

namespace cli {

struct BaselineError {
  int line = 0;      // 1 for the first line
  std::string what;  // what is wrong there, in a few words
};

// The devices in the order the file lists them. False, with error filled and devices empty,
// when the text is refused.
bool ReadBaseline(std::string_view text, std::vector<WatchedDevice>& devices, BaselineError& error);

}  // namespace cli
