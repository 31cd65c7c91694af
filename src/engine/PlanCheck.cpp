/*
 * Checks a plan against the devices the engine lists, before anything is sent. CheckPlan makes a
 * first pass that matches each line to listed devices by MAC address, optionally narrowed by the
 * current address. Each line that matches exactly one device gets its values afterwards and its
 * command bytes from Plan. A second pass checks each found line's addresses, its final IP against
 * every device's final IP, and its new MAC address, using CheckAddresses and Broken. Only a plan
 * with no refused line reaches OrderSends. CheckInstruction does the same for a single reset or
 * firmware-update datagram, which is named by a MAC address.
 */
#include "engine/PlanCheck.h"

#include <cstring>
#include <map>

#include "devices/DeviceHints.h"
#include "engine/DeviceEngine.h"
#include "engine/SendOrder.h"
#include "protocol/AddressRules.h"
#include "protocol/AddressText.h"
#include "protocol/Subnet.h"

namespace {

// Most significant byte first: 0x0A000005 gives 10, 0, 0, 5.
void Octets(std::uint32_t value, BYTE out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(value >> (8 * (3 - i)));
}

bool SameMac(const BYTE a[6], const BYTE b[6]) {
  return std::memcmp(a, b, 6) == 0;
}

// A snapshot in the engine's listing order. CheckPlan builds it once, and its byMac, device and
// finalIp all hold indices into that one vector.
std::vector<DeviceTarget> Listed(const DeviceEngine& engine) {
  std::vector<DeviceTarget> targets;
  for (const CDeviceRecord* device : engine.Devices().Listed())
    targets.push_back(engine.TargetOf(*device));
  return targets;
}

// The pointers aim into device.heardBy, so they are usable only while that DeviceTarget lives;
// every caller here passes them straight to DeviceHints.
std::vector<const DeviceOrigins::Origin*> Pointers(const DeviceTarget& device) {
  std::vector<const DeviceOrigins::Origin*> heardBy;
  for (const DeviceOrigins::Origin& origin : device.heardBy) heardBy.push_back(&origin);
  return heardBy;
}

// The first interface that heard the device and says which network it is on.
const DeviceOrigins::Origin* NetworkOrigin(const DeviceTarget& device) {
  // Loopback origins, origins with no networks and /32 prefixes are skipped, since none of them
  // gives a range to compare the new address with.
  for (const DeviceOrigins::Origin& origin : device.heardBy)
    if (!origin.loopback && !origin.networks.empty() && origin.prefixLength < 32) return &origin;
  return nullptr;
}

std::string Line(int line) {
  return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
}

// A rule broken on a line: refused, or only warned of when the line restores what its device
// had.
void Broken(PlannedDevice& device, const std::string& why, bool restoreMayKeep) {
  // Warnings pile up, but only the first hard refusal is kept, so a line reports one reason. A
  // restore line turns a keepable rule into a warning even if an earlier rule already refused it.
  if (restoreMayKeep && device.restore)
    device.warnings.push_back(why + " (it had it before)");
  else if (device.refusal.empty())
    device.refusal = why;
}

// What the plan asks of a device found once: the values afterwards and the datagrams.
void Plan(PlannedDevice& d, const PlanEntry& entry) {
  const DeviceTarget& now = d.before;
  std::memcpy(d.ip, now.ip, 4);
  std::memcpy(d.mask, now.mask, 4);
  std::memcpy(d.gateway, now.gateway, 4);
  std::memcpy(d.mac, now.mac, 6);
  if (entry.ip) Octets(*entry.ip, d.ip);
  if (entry.mask) Octets(*entry.mask, d.mask);
  if (entry.gateway) Octets(*entry.gateway, d.gateway);
  if (entry.newMac) std::memcpy(d.mac, entry.newMac->data(), 6);
  if (!SameMac(d.mac, now.mac)) {
    d.kind = ChangeKind::Mac;
    d.commands.push_back(DEVICE_CMD_SET_MAC);
  }
  if (std::memcmp(d.ip, now.ip, 4) != 0) d.commands.push_back(DEVICE_CMD_SET_IP);
  if (std::memcmp(d.mask, now.mask, 4) != 0) d.commands.push_back(DEVICE_CMD_SET_MASK);
  if (std::memcmp(d.gateway, now.gateway, 4) != 0) d.commands.push_back(DEVICE_CMD_SET_GATEWAY);
}

// The address rules run only when the IP or mask changes, so an address the device already has is
// not refused here; CheckPlan records that case in beforeBreaksRules instead.
void CheckAddresses(PlannedDevice& d, const PlanEntry& entry) {
  const DeviceTarget& now = d.before;
  const bool ipChanges = std::memcmp(d.ip, now.ip, 4) != 0;
  const bool maskChanges = std::memcmp(d.mask, now.mask, 4) != 0;
  const bool gatewayChanges = std::memcmp(d.gateway, now.gateway, 4) != 0;
  const std::uint32_t ip = HostOrder(d.ip);
  const std::uint32_t mask = HostOrder(d.mask);
  const std::uint32_t gateway = HostOrder(d.gateway);
  if (ipChanges || maskChanges) {
    const AddressProblem problem = CheckDeviceAddress(ip, mask);
    if (problem != AddressProblem::None) Broken(d, AddressProblemText(problem, ip, mask), true);
  }
  // Every set-address datagram carries a gateway, and the list does not show this one's.
  if ((ipChanges || maskChanges || gatewayChanges) && !entry.gateway &&
      !CDeviceRecord::KnownModel(now.model))
    Broken(d,
           now.label + " is of a model this program does not know (code " +
               std::to_string(now.model) +
               "), whose gateway it cannot see: the plan must give the gateway",
           false);
  // Tested only for a contiguous mask, where the network is a single range to place the gateway
  // against.
  if ((ipChanges || maskChanges || gatewayChanges) && MaskIsContiguous(mask) &&
      GatewayOutsideNetwork(ip, mask, gateway))
    d.warnings.push_back(GatewayOutsideText(ip, mask, gateway));
  // The checks below concern where the new IP lands on the interfaces that hear the device.
  if (!ipChanges) return;
  const std::vector<const DeviceOrigins::Origin*> heardBy = Pointers(now);
  const unsigned hints = DeviceHints(ip, heardBy, 1);
  if (hints & HINT_OWN_ADDRESS)
    Broken(
        d,
        AddressText(ip) + " is this computer's own address on the interface that hears the device",
        true);
  // An address outside the subnet is warned of in preference to an unusable one. When no origin
  // names a network, the outside hint adds nothing.
  if (hints & HINT_OUTSIDE_SUBNET) {
    if (const DeviceOrigins::Origin* origin = NetworkOrigin(now))
      d.warnings.push_back(AddressText(ip) + " is outside " +
                           NetworkText(origin->address, origin->prefixLength) +
                           ", the network of interface " + OriginText(*origin) +
                           " that hears the device: only a router will reach it there");
  } else if (hints & HINT_UNUSABLE_ADDRESS) {
    d.warnings.push_back(DeviceHintText(HINT_UNUSABLE_ADDRESS, ip, heardBy));
  }
}

}  // namespace

// A fresh snapshot and a linear scan on each call.
std::vector<DeviceTarget> DevicesWithMac(const DeviceEngine& engine, const BYTE mac[6]) {
  std::vector<DeviceTarget> found;
  for (const DeviceTarget& t : Listed(engine))
    if (SameMac(t.mac, mac)) found.push_back(t);
  return found;
}

// ip is in host order, and so is each listed address before the comparison.
std::vector<DeviceTarget> DevicesAt(const DeviceEngine& engine, std::uint32_t ip) {
  std::vector<DeviceTarget> found;
  for (const DeviceTarget& t : Listed(engine))
    if (HostOrder(t.ip) == ip) found.push_back(t);
  return found;
}

std::string DeviceList(const std::vector<DeviceTarget>& devices) {
  std::vector<const DeviceTarget*> all;
  for (const DeviceTarget& d : devices) all.push_back(&d);
  return DeviceList(all);
}

// Names every device when there are four or fewer. Five give "A, B, C and 2 more", while four give
// "A, B, C and D", because the last named one takes " and ".
std::string DeviceList(const std::vector<const DeviceTarget*>& devices) {
  // A box of a thousand at one factory address is named by a few of them.
  constexpr std::size_t kNamed = 3;
  const std::size_t named = devices.size() > kNamed + 1 ? kNamed : devices.size();
  std::string text;
  for (std::size_t k = 0; k < named; ++k) {
    if (k > 0) text += k + 1 == devices.size() ? " and " : ", ";
    text += devices[k]->label;
  }
  if (named < devices.size()) text += " and " + std::to_string(devices.size() - named) + " more";
  return text;
}

// The values afterwards equal the ones listed. Any kind other than Reset gets the firmware-update
// command.
PlannedDevice PlanInstruction(const DeviceTarget& device, ChangeKind kind) {
  PlannedDevice d;
  d.found = true;
  d.before = device;
  d.kind = kind;
  std::memcpy(d.ip, device.ip, 4);
  std::memcpy(d.mask, device.mask, 4);
  std::memcpy(d.gateway, device.gateway, 4);
  std::memcpy(d.mac, device.mac, 6);
  d.commands.push_back(kind == ChangeKind::Reset ? DEVICE_CMD_SOFT_RESET
                                                 : DEVICE_CMD_FIRMWARE_UPDATE);
  return d;
}

// same counts the device itself when it is listed, so more than one means another listed device
// also shows the MAC address.
PlanCheck CheckInstruction(const DeviceTarget& device, ChangeKind kind,
                           const DeviceEngine& engine) {
  PlanCheck check;
  check.devices.push_back(PlanInstruction(device, kind));
  // Its datagram is named by the MAC address: one that others show would reach them too.
  const std::vector<DeviceTarget> same = DevicesWithMac(engine, device.mac);
  if (same.size() > 1) {
    PlannedDevice& d = check.devices.front();
    d.refusal = std::to_string(same.size()) + " devices show " + MACAddressText(device.mac) + ": " +
                DeviceList(same) + "; the " +
                (kind == ChangeKind::Reset ? "reset" : "firmware-mode") +
                " datagram is named by it and would reach them all";
    check.refusals.push_back(d.refusal);
  }
  return check;
}

PlanCheck CheckPlan(const std::vector<PlanEntry>& entries, const DeviceEngine& engine) {
  const std::vector<DeviceTarget> listed = Listed(engine);
  // A MAC address that several listed devices show keeps all of their indices.
  std::map<MacBytes, std::vector<std::size_t>> byMac;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    MacBytes mac;
    std::memcpy(mac.data(), listed[i].mac, 6);
    byMac[mac].push_back(i);
  }

  PlanCheck check;
  // The listed device each line changes (listed.size(): none), and the address each device
  // shows afterwards.
  std::vector<std::size_t> device(entries.size(), listed.size());
  // Starts from every listed device's current address and is overwritten only for matched lines.
  // The second pass therefore sees the whole network after the plan, including devices that no
  // line touches.
  std::vector<std::uint32_t> finalIp(listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) finalIp[i] = HostOrder(listed[i].ip);

  for (std::size_t k = 0; k < entries.size(); ++k) {
    const PlanEntry& entry = entries[k];
    PlannedDevice d;
    d.line = entry.line;
    d.restore = entry.restore;
    d.password = entry.password;
    std::memcpy(d.before.mac, entry.mac.data(), 6);
    d.before.label = MACAddressText(entry.mac.data());
    // entry.at lets a line pick one device out of several that share a MAC address.
    const auto it = byMac.find(entry.mac);
    std::vector<std::size_t> matching;
    if (it != byMac.end())
      for (std::size_t i : it->second)
        if (!entry.at || HostOrder(listed[i].ip) == *entry.at) matching.push_back(i);
    const std::size_t count = matching.size();
    // An unmatched restore line stays not found without a refusal, so it never blocks the rest of
    // the plan.
    if (count == 0) {
      // A line that puts back what its device had (an undo plan's) is told as not found, and
      // the others go on: one device gone does not keep the rest from their way back.
      if (!entry.restore) d.refusal = "no device answers for " + d.before.label;
    } else if (count > 1) {
      std::vector<const DeviceTarget*> same;
      for (std::size_t i : matching) same.push_back(&listed[i]);
      d.refusal = std::to_string(count) + " devices show " + d.before.label + ": " +
                  DeviceList(same) + "; a command named by it would reach them all";
    } else {
      // Named by its address, a device whose MAC address others share may still get a new
      // one: the set-MAC datagram names it by that address (SendOrder.h holds every datagram
      // to its one device).
      d.found = true;
      d.before = listed[matching.front()];
      device[k] = matching.front();
      Plan(d, entry);
      finalIp[device[k]] = HostOrder(d.ip);
    }
    check.devices.push_back(std::move(d));
  }

  // Built after every line's new address is known, so the order of lines does not matter. Example:
  // A moves from .5 to .6 while B moves from .6 to .5; .6 then holds only A and .5 only B, so
  // neither line is refused here and the timing is left to OrderSends.
  std::map<std::uint32_t, std::vector<std::size_t>> atFinal;
  for (std::size_t i = 0; i < listed.size(); ++i) atFinal[finalIp[i]].push_back(i);
  std::map<std::uint32_t, std::size_t> atNow;
  // Counts current addresses so that beforeBreaksRules can see an address that several devices
  // share now.
  for (const DeviceTarget& t : listed) ++atNow[HostOrder(t.ip)];

  for (std::size_t k = 0; k < entries.size(); ++k) {
    PlannedDevice& d = check.devices[k];
    if (!d.found) continue;
    const std::uint32_t was = HostOrder(d.before.ip);
    d.beforeBreaksRules =
        atNow[was] > 1 ||
        CheckDeviceAddress(was, HostOrder(d.before.mask)) != AddressProblem::None ||
        (DeviceHints(was, Pointers(d.before), 1) & HINT_OWN_ADDRESS) != 0;
    CheckAddresses(d, entries[k]);
    const std::uint32_t ip = HostOrder(d.ip);
    // Only a changed IP is tested, so a device that keeps an address it already shares is not
    // refused for it here.
    if (ip != HostOrder(d.before.ip)) {
      std::vector<const DeviceTarget*> others;
      for (std::size_t i : atFinal[ip])
        if (i != device[k]) others.push_back(&listed[i]);
      if (!others.empty())
        Broken(d, AddressText(ip) + " would be shared with " + DeviceList(others), true);
    }
    // Compared with MACs as listed now, including ones that other lines would change away from.
    if (d.kind == ChangeKind::Mac) {
      const MacBytes newMac{d.mac[0], d.mac[1], d.mac[2], d.mac[3], d.mac[4], d.mac[5]};
      const bool zero = newMac == MacBytes{};
      // The lowest bit of the first byte marks a group address: a first byte of 0x01 is odd and is
      // refused.
      if (zero || (d.mac[0] & 1) != 0) {
        Broken(d,
               MACAddressText(d.mac) +
                   (zero ? " is no device's MAC address" : " is a group address, not one device's"),
               false);
      } else if (byMac.count(newMac) != 0) {
        std::vector<const DeviceTarget*> others;
        for (std::size_t i : byMac[newMac]) others.push_back(&listed[i]);
        Broken(d, MACAddressText(d.mac) + " is shown by " + DeviceList(others) + " already", false);
      }
    }
  }
  // OrderSends runs only when no line is refused, so sendRank stays 0 otherwise. Refusals are
  // gathered in plan order.
  bool refused = false;
  for (const PlannedDevice& d : check.devices) refused = refused || !d.refusal.empty();
  if (!refused) OrderSends(check.devices, listed, device);
  for (const PlannedDevice& d : check.devices)
    if (!d.refusal.empty()) check.refusals.push_back(Line(d.line) + d.refusal);
  return check;
}
