// This computer's IPv4 interfaces from the system's interface list (getifaddrs).
#pragma once

#include <vector>

#include "platform/system/Services.h"

// One entry per IPv4 address, in the system's order; empty when the list cannot be read.
std::vector<NetworkInterface> ListPosixInterfaces();
