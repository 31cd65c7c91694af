// Gives devices addresses from a range (`lanorix plan --range`, Assign Addresses in the
// window): the chosen devices in the order of their MAC addresses, each the next address of the
// range that no listed device shows, that is not this computer's own or the gateway's, and
// that its mask (the new one, else the device's) does not make a network or broadcast address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DeviceTarget.h"
#include "engine/Plan.h"

struct AddressRange {
  std::uint32_t first = 0;  // host order
  std::uint32_t last = 0;
};

// "10.0.0.10-10.0.0.50", the first not above the last; false for anything else.
bool ParseAddressRange(std::string_view text, AddressRange& range);

struct RangePlan {
  std::vector<PlanEntry> entries;  // in MAC order
  std::string error;               // too few addresses: how many there are for how many devices
};

RangePlan PlanRange(const std::vector<DeviceTarget>& chosen,
                    const std::vector<DeviceTarget>& listed, const AddressRange& range,
                    std::optional<std::uint32_t> mask, std::optional<std::uint32_t> gateway);
