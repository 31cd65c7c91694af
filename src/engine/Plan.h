// A plan: which devices, named by their MAC addresses, get which settings. People write one as
// CSV, `plan` makes one from a range of addresses, `apply` writes one that undoes what it did;
// PlanReader and PlanWriter turn the text into entries and back, PlanCheck holds them against
// the devices listed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/SecureWipe.h"
#include "platform/win/basic_types.h"

using MacBytes = std::array<BYTE, 6>;

struct PlanEntry {
  int line = 0;  // the line of its file where it starts (the header is line 1); 0: made here
  MacBytes mac{};
  // Of the devices that show mac, the one at this address (host order): a device the command
  // line named by its IP address, whose MAC address another device may share.
  std::optional<std::uint32_t> at;
  // The new values, host order; none: the device keeps what it has.
  std::optional<std::uint32_t> ip;
  std::optional<std::uint32_t> mask;
  std::optional<std::uint32_t> gateway;
  std::optional<MacBytes> newMac;
  std::string name;  // for people; never sent
  // The entry puts back what the device had (an undo plan writes it where the device shared
  // its address, or had one that no device should have): those rules only warn for it.
  bool restore = false;
  // The device's own password from the plan's password column; otherwise the common one.
  std::optional<std::string> password;

  PlanEntry() = default;
  PlanEntry(const PlanEntry&) = default;
  PlanEntry(PlanEntry&&) = default;
  PlanEntry& operator=(const PlanEntry&) = default;
  PlanEntry& operator=(PlanEntry&&) = default;
  ~PlanEntry() {
    if (password) SecureWipe(*password);
  }
};

// The column names a plan's header may use, in the order the writer puts them.
constexpr const char* kPlanColumns[] = {"mac",     "ip",   "mask",    "gateway",
                                        "new_mac", "name", "restore", "password"};
