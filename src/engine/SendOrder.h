// The order in which a checked plan's datagrams go. A set-MAC datagram names its device by the
// IP address the device shows at that moment, every other one by its MAC address then, and
// every device of the segment takes in every datagram: each must, when it goes, name exactly
// one device, counting what the run's earlier datagrams changed. Each device's datagrams go
// back to back (an interruption leaves it finished or untouched); devices that get a new MAC
// address go first, while every address is still where the list saw it; and a device whose
// address is shared moves to its new address before its set-MAC, where that helps.
#pragma once

#include <string>
#include <vector>

#include "engine/PlanCheck.h"

// Sets each changing device's sendRank and the order of its commands. Where no order keeps
// every datagram to its one device, each line that cannot be placed gets its refusal (the
// other devices an unavoidable datagram would reach) and true is returned.
bool OrderSends(std::vector<PlannedDevice>& devices, const std::vector<DeviceTarget>& listed,
                const std::vector<std::size_t>& listedIndexOf);
