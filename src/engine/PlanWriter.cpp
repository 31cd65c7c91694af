#include "engine/PlanWriter.h"

#include <cstring>
#include <optional>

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

namespace {

// The line that gives back what differs between the device before and the values given (what
// it shows or is to show now); none when nothing differs.
std::optional<PlanEntry> Restoring(const DeviceTarget& before, const BYTE nameMac[6],
                                   const BYTE ip[4], const BYTE mask[4], const BYTE gateway[4],
                                   const BYTE mac[6]) {
  PlanEntry e;
  std::memcpy(e.mac.data(), nameMac, 6);
  const bool known = CDeviceRecord::KnownModel(before.model);
  if (std::memcmp(ip, before.ip, 4) != 0) e.ip = HostOrder(before.ip);
  if (std::memcmp(mask, before.mask, 4) != 0) e.mask = HostOrder(before.mask);
  if (known && std::memcmp(gateway, before.gateway, 4) != 0) e.gateway = HostOrder(before.gateway);
  // The list does not show this model's gateway: what it was is not known, and the datagrams
  // that give back its addresses carry the one it has.
  if (!known && (e.ip || e.mask)) e.gateway = HostOrder(gateway);
  if (std::memcmp(mac, before.mac, 6) != 0) {
    MacBytes was;
    std::memcpy(was.data(), before.mac, 6);
    e.newMac = was;
  }
  if (!e.ip && !e.mask && !e.gateway && !e.newMac) return std::nullopt;
  e.name = before.name;
  e.restore = true;
  return e;
}

}  // namespace

std::vector<PlanEntry> UndoEntries(const std::vector<DeviceOutcome>& outcomes) {
  std::vector<PlanEntry> entries;
  auto add = [&entries](std::optional<PlanEntry> e) {
    if (e) entries.push_back(std::move(*e));
  };
  for (const DeviceOutcome& o : outcomes) {
    const PlannedDevice& d = o.device;
    if (!o.touched || !d.found || d.kind == ChangeKind::Reset || d.kind == ChangeKind::Firmware)
      continue;
    const DeviceTarget& b = d.before;
    if (o.result == Outcome::Verified) {
      add(Restoring(b, d.mac, d.ip, d.mask, d.gateway, d.mac));
    } else {
      // A device may show less than it took (a reply from before, a device that lies): what
      // the plan changed is given back, by either MAC address it may have; the line of the
      // one it does not have is told not-found when applied.
      add(Restoring(b, d.mac, d.ip, d.mask, d.gateway, d.mac));
      if (std::memcmp(d.mac, b.mac, 6) != 0)
        add(Restoring(b, b.mac, d.ip, d.mask, d.gateway, b.mac));
    }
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
