// Writes a plan as CSV that ReadPlan reads back: a header with the columns some entry uses
// (mac always, then ip, mask, gateway, new_mac, name, restore in that order), one line per
// entry, RFC 4180 with CR LF line ends. Passwords are never written.
#pragma once

#include <string>
#include <vector>

#include "engine/Plan.h"
#include "engine/PlanCheck.h"

std::string WritePlan(const std::vector<PlanEntry>& entries);

// The plan that puts the devices back: each changed device, named by the MAC address it is
// to have, with every value it shows now (its MAC address as new_mac when that changes; no
// gateway for a model whose gateway the list does not show, which the plan then asks for). A
// line whose device shares its address now, or has one that no device should have, restores
// it (PlanEntry::restore), so that the plan runs as it is.
std::vector<PlanEntry> UndoEntries(const std::vector<PlannedDevice>& devices);
