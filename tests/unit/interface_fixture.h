// A network interface of the in-memory network, as the interface list gives it.
#pragma once

#include <cstdint>

#include "platform/system/Services.h"

inline NetworkInterface TestInterface(int index, const char* name, std::uint32_t address,
                                      int prefix, bool up = true) {
  NetworkInterface i;
  i.index = index;
  i.name = name;
  i.address = address;
  i.prefixLength = prefix;
  i.up = up;
  i.broadcast = true;
  return i;
}
