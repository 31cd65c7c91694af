// Holds a plan against the devices a discovery listed, before anything is sent: what each
// device shows now, what it is to show afterwards, the datagrams that take it there, and why a
// line cannot be carried out. One refused line refuses the whole plan.
//
// Refused: a MAC address that no listed device shows, or that several show (a command named
// by it would reach them all); a new address that another device would keep or get, or that
// is this computer's own; an address that is the network or broadcast address of its mask, or
// no device's address (0.0.0.0, loopback, multicast); a mask whose ones are not contiguous; a
// new MAC address that another device shows, or that no single device can have (all zeros, a
// group address); a datagram that, whatever the order of the
// run, would name another device besides its own at the moment it goes (SendOrder.h); new
// addresses without a gateway for a model
// whose gateway the list does not show (every set-address datagram carries one). Only
// warned of: a gateway outside the new
// network, a new address outside the networks of the interfaces that hear the device, and, on
// a line that restores what its device had (PlanEntry::restore), a shared or unusable address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ChangeCheck.h"
#include "engine/DeviceTarget.h"
#include "engine/Plan.h"

class DeviceEngine;

struct PlannedDevice {
  int line = 0;                           // of the plan; 0 for a device named on the command line
  bool found = false;                     // one listed device shows the MAC address: before is it
  DeviceTarget before;                    // as listed (only the MAC address when not found)
  ChangeKind kind = ChangeKind::Address;  // Mac when it gets a new MAC address
  // What it is to show afterwards.
  BYTE ip[4] = {};
  BYTE mask[4] = {};
  BYTE gateway[4] = {};
  BYTE mac[6] = {};
  // The command bytes of its datagrams, in the order they go (OrderSends, SendOrder.h): set-MAC
  // named by the address it has then, set IP address, mask and gateway for each value that
  // changes, named by the MAC address it has then. Empty: nothing changes.
  std::vector<BYTE> commands;
  // Devices go one after the other, all of one's datagrams back to back, in this order.
  std::size_t sendRank = 0;
  std::vector<std::string> warnings;    // sentences
  std::string refusal;                  // why the line is refused; empty when it is not
  std::optional<std::string> password;  // its own, from the plan
  bool restore = false;
  // What it shows now breaks a rule (another device shows its address too, or no device
  // should have that address): a line that puts it back must say it restores it.
  bool beforeBreaksRules = false;

  bool Changes() const { return !commands.empty(); }

  PlannedDevice() = default;
  PlannedDevice(const PlannedDevice&) = default;
  PlannedDevice(PlannedDevice&&) = default;
  PlannedDevice& operator=(const PlannedDevice&) = default;
  PlannedDevice& operator=(PlannedDevice&&) = default;
  ~PlannedDevice() {
    if (password) SecureWipe(*password);
  }
};

struct PlanCheck {
  std::vector<PlannedDevice> devices;  // in the plan's order
  // "line 4: ..." for each refused line (or the target's words for line 0), in that order.
  std::vector<std::string> refusals;
  bool Refused() const { return !refusals.empty(); }
};

PlanCheck CheckPlan(const std::vector<PlanEntry>& entries, const DeviceEngine& engine);

// A soft reset or firmware-update instruction for one listed device: nothing of it changes
// but its state; ChangeKind Reset or Firmware.
PlannedDevice PlanInstruction(const DeviceTarget& device, ChangeKind kind);

// A soft reset or firmware-update instruction for one listed device, refused when another
// listed device shows its MAC address (the datagram is named by it).
PlanCheck CheckInstruction(const DeviceTarget& device, ChangeKind kind, const DeviceEngine& engine);

// The listed devices that show a MAC address, or an IP address (host order).
std::vector<DeviceTarget> DevicesWithMac(const DeviceEngine& engine, const BYTE mac[6]);
std::vector<DeviceTarget> DevicesAt(const DeviceEngine& engine, std::uint32_t ip);
// "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01) and Lab-2 (...)": several devices in a sentence; beyond
// four, the first three "and 997 more".
std::string DeviceList(const std::vector<DeviceTarget>& devices);
std::string DeviceList(const std::vector<const DeviceTarget*>& devices);
