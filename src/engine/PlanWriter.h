// Writes a plan as CSV that ReadPlan reads back: a header with the columns some entry uses
// (mac always, then ip, mask, gateway, new_mac, name, restore in that order), one line per
// entry, RFC 4180 with CR LF line ends. Passwords are never written.
#pragma once

#include <string>
#include <vector>

#include "engine/Plan.h"
#include "engine/PlanCheck.h"
#include "engine/PlanRun.h"

std::string WritePlan(const std::vector<PlanEntry>& entries);

// The plan that puts the devices back: each changed device, named by the MAC address it is
// to have, with every value it shows now (its MAC address as new_mac when that changes; no
// gateway for a model whose gateway the list does not show, which the plan then asks for). A
// line whose device shares its address now, or has one that no device should have, restores
// it (PlanEntry::restore), so that the plan runs as it is.
std::vector<PlanEntry> UndoEntries(const std::vector<PlannedDevice>& devices);

// The plan that puts back what a run changed, as its outcomes stand: a line for each device
// that got (or was about to get) a datagram, named by the MAC address it has now, giving back
// exactly the values the plan changed. Verified: named by its new MAC address; otherwise (not
// confirmed, not checked, not found, ambiguous) by that one and, where its MAC address was to
// change, also by the old one, since either may be what it has. Every line restores
// (PlanEntry::restore): one whose device is not found is told and the others go on. A model
// whose gateway the list does not show keeps the gateway it has (the datagrams carry it).
std::vector<PlanEntry> UndoEntries(const std::vector<DeviceOutcome>& outcomes);
