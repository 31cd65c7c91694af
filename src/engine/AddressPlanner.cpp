/*
 * Parses a first-last range and plans one address per chosen device from it. PlanRange collects
 * every address in use, then walks the range once with a single cursor. A shortfall empties the
 * plan and leaves only an error.
 */
#include "engine/AddressPlanner.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "protocol/AddressRules.h"
#include "protocol/Subnet.h"
#include "protocol/TypedAddress.h"

// Splits at the first dash; on failure range is left untouched.
bool ParseAddressRange(std::string_view text, AddressRange& range) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  AddressRange r;
  if (!ParseTypedIPAddress(text.substr(0, dash), r.first) ||
      !ParseTypedIPAddress(text.substr(dash + 1), r.last) || r.first > r.last)
    return false;
  range = r;
  return true;
}

RangePlan PlanRange(const std::vector<DeviceTarget>& chosen,
                    const std::vector<DeviceTarget>& listed, const AddressRange& range,
                    std::optional<std::uint32_t> mask, std::optional<std::uint32_t> gateway) {
  // Addresses of listed and chosen devices, and each nonzero origin address a device was heard
  // through, all count as used.
  std::set<std::uint32_t> taken;
  for (const DeviceTarget& d : listed) {
    taken.insert(HostOrder(d.ip));
    for (const DeviceOrigins::Origin& origin : d.heardBy)
      if (origin.address != 0) taken.insert(origin.address);
  }
  for (const DeviceTarget& d : chosen) taken.insert(HostOrder(d.ip));

  std::vector<const DeviceTarget*> order;
  for (const DeviceTarget& d : chosen) order.push_back(&d);
  // Sorting by MAC gives the same devices the same addresses whatever order they were chosen in.
  std::stable_sort(order.begin(), order.end(), [](const DeviceTarget* a, const DeviceTarget* b) {
    return std::memcmp(a->mac, b->mac, 6) < 0;
  });

  RangePlan plan;
  std::uint64_t next = range.first;
  std::size_t given = 0;
  // The cursor never moves back, so no address is given twice.
  for (const DeviceTarget* d : order) {
    const std::uint32_t itsMask = mask ? *mask : HostOrder(d->mask);
    const std::uint32_t itsGateway = gateway ? *gateway : HostOrder(d->gateway);
    while (next <= range.last) {
      const auto candidate = static_cast<std::uint32_t>(next);
      if (taken.count(candidate) == 0 && candidate != itsGateway &&
          CheckDeviceAddress(candidate, itsMask) == AddressProblem::None)
        break;
      ++next;
    }
    if (next > range.last) break;
    PlanEntry entry;
    std::memcpy(entry.mac.data(), d->mac, 6);
    entry.ip = static_cast<std::uint32_t>(next++);
    entry.mask = mask;
    entry.gateway = gateway;
    entry.name = d->name;
    plan.entries.push_back(std::move(entry));
    ++given;
  }
  // All or nothing: with 3 free addresses for 5 devices the entries are dropped and the error says
  // so.
  if (given < order.size()) {
    plan.error = "the range " + AddressText(range.first) + "-" + AddressText(range.last) + " has " +
                 std::to_string(given) + " free address" + (given == 1 ? "" : "es") + " for " +
                 std::to_string(order.size()) + " devices";
    plan.entries.clear();
  }
  return plan;
}
