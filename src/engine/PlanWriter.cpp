#include "engine/PlanWriter.h"

#include <cstring>

#include "devices/CDeviceRecord.h"
#include "protocol/AddressRules.h"
#include "protocol/AddressText.h"
#include "protocol/Subnet.h"
#include "text/DelimitedText.h"

std::vector<PlanEntry> UndoEntries(const std::vector<PlannedDevice>& devices) {
  std::vector<PlanEntry> entries;
  for (const PlannedDevice& d : devices) {
    if (!d.found || !d.Changes() || d.kind == ChangeKind::Reset || d.kind == ChangeKind::Firmware)
      continue;
    PlanEntry e;
    std::memcpy(e.mac.data(), d.mac, 6);
    e.ip = HostOrder(d.before.ip);
    e.mask = HostOrder(d.before.mask);
    // A model the list does not know hides its gateway: what it was is not known.
    if (CDeviceRecord::KnownModel(d.before.model)) e.gateway = HostOrder(d.before.gateway);
    if (std::memcmp(d.mac, d.before.mac, 6) != 0) {
      MacBytes was;
      std::memcpy(was.data(), d.before.mac, 6);
      e.newMac = was;
    }
    e.name = d.before.name;
    e.restore = d.beforeBreaksRules;
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string WritePlan(const std::vector<PlanEntry>& entries) {
  bool newMac = false;
  bool restore = false;
  for (const PlanEntry& e : entries) {
    newMac = newMac || e.newMac.has_value();
    restore = restore || e.restore;
  }
  std::string out = "mac,ip,mask,gateway";
  if (newMac) out += ",new_mac";
  out += ",name";
  if (restore) out += ",restore";
  out += "\r\n";
  auto address = [&out](const std::optional<std::uint32_t>& value) {
    out += ',';
    if (value) out += AddressText(*value);
  };
  for (const PlanEntry& e : entries) {
    out += MACAddressText(e.mac.data());
    address(e.ip);
    address(e.mask);
    address(e.gateway);
    if (newMac) {
      out += ',';
      if (e.newMac) out += MACAddressText(e.newMac->data());
    }
    out += ',';
    AppendCsvField(out, e.name);
    if (restore) out += e.restore ? ",yes" : ",";
    out += "\r\n";
  }
  return out;
}
