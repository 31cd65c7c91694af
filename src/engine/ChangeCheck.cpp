/*
 * Checks recorded changes against a fresh listing. Check indexes the listed records by MAC once.
 * CheckOne then finds each change's device by the rules of its kind, snapshots what it shows, and
 * grades it verified, not confirmed or not found. Expectations are consumed: after Check the list
 * is empty, so a second call returns nothing until new changes are expected.
 */
#include "engine/ChangeCheck.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "protocol/AddressText.h"

namespace {

// Copies what a listed record shows into a DeviceTarget, the same shape as a change's before, so
// the two compare field by field.
DeviceTarget Snapshot(const CDeviceRecord& device) {
  DeviceTarget t;
  t.name = std::string(device.FieldView(CDeviceRecord::NAME));
  ReadIPAddressText(device.FieldView(CDeviceRecord::IP_ADDRESS), t.ip);
  ReadIPAddressText(device.FieldView(CDeviceRecord::SUBNET_MASK), t.mask);
  ReadIPAddressText(device.FieldView(CDeviceRecord::GATEWAY), t.gateway);
  ReadMACAddressText(device.FieldView(CDeviceRecord::MAC_ADDRESS), t.mac);
  t.version = std::string(device.FieldView(CDeviceRecord::VERSION));
  t.model = device.Model();
  t.label = t.name + " (" + IPAddressText(t.ip) + ", " + MACAddressText(t.mac) + ")";
  return t;
}

bool Same(const BYTE* a, const BYTE* b, std::size_t n) {
  return std::memcmp(a, b, n) == 0;
}

// Packs the six bytes into one 48-bit key, first byte highest: 00-1A-2B-3C-4D-01 becomes
// 0x001A2B3C4D01, so distinct MACs never share a key.
std::uint64_t MacKey(const BYTE mac[6]) {
  std::uint64_t key = 0;
  for (int k = 0; k < 6; ++k) key = key << 8 | mac[k];
  return key;
}

// The listed devices by MAC, each MAC's in list order: read once for every change checked.
using ListedByMac = std::unordered_map<std::uint64_t, std::vector<const CDeviceRecord*>>;

// Records with the same MAC keep their list order under one key, so FindByMac returns the first in
// the list.
ListedByMac IndexByMac(const std::vector<const CDeviceRecord*>& listed) {
  ListedByMac byMac;
  for (const CDeviceRecord* d : listed) {
    BYTE m[6] = {};
    ReadMACAddressText(d->FieldView(CDeviceRecord::MAC_ADDRESS), m);
    byMac[MacKey(m)].push_back(d);
  }
  return byMac;
}

// The first listed device with the MAC (and the address, when given).
const CDeviceRecord* FindByMac(const ListedByMac& listed, const BYTE mac[6],
                               const BYTE* ip = nullptr) {
  const auto it = listed.find(MacKey(mac));
  if (it == listed.end()) return nullptr;
  for (const CDeviceRecord* d : it->second) {
    // With ip given, records under the MAC at another address are skipped.
    if (ip != nullptr) {
      BYTE a[4] = {};
      ReadIPAddressText(d->FieldView(CDeviceRecord::IP_ADDRESS), a);
      if (!Same(a, ip, 4)) continue;
    }
    return d;
  }
  return nullptr;
}

// The device shows the change's address, mask and gateway; a model the list does not know
// shows no gateway, so that one cannot be told.
bool ShowsAddresses(const DeviceTarget& now, const ExpectedChange& change) {
  return Same(now.ip, change.ip, 4) && Same(now.mask, change.mask, 4) &&
         (Same(now.gateway, change.gateway, 4) || !CDeviceRecord::KnownModel(now.model));
}

CheckedChange CheckOne(const ExpectedChange& change, const ListedByMac& listed) {
  CheckedChange checked;
  checked.change = change;
  const DeviceTarget& before = change.before;
  const CDeviceRecord* found = nullptr;
  switch (change.kind) {
    case ChangeKind::Address:
      found = FindByMac(listed, before.mac);
      break;
    // The new MAC is looked for at the old address, then, for a plan line, at the new one. Failing
    // both, a device still carrying the old MAC is taken, so the result is NotConfirmed with what
    // it shows rather than NotFound.
    case ChangeKind::Mac:
      found = FindByMac(listed, change.mac, before.ip);
      if (found == nullptr && change.alsoAddresses)
        found = FindByMac(listed, change.mac, change.ip);
      if (found == nullptr) found = FindByMac(listed, before.mac);
      break;
    case ChangeKind::Reset:
    case ChangeKind::Firmware:
      found = FindByMac(listed, before.mac);
      break;
  }
  if (found == nullptr) {
    checked.result = ChangeResult::NotFound;
    checked.detail = "no answer";
    return checked;
  }
  checked.seen = true;
  checked.now = Snapshot(*found);
  const DeviceTarget& now = checked.now;
  bool verified = false;
  switch (change.kind) {
    case ChangeKind::Address:
      verified = ShowsAddresses(now, change);
      break;
    case ChangeKind::Mac:
      verified =
          Same(now.mac, change.mac, 6) && (!change.alsoAddresses || ShowsAddresses(now, change));
      break;
    case ChangeKind::Reset:
      // Any answer from the MAC after a reset counts: nothing in particular is expected to change.
      verified = true;
      break;
    case ChangeKind::Firmware:
      // Any difference in name, version or model counts; an identical answer is NotConfirmed.
      verified =
          now.name != before.name || now.version != before.version || now.model != before.model;
      break;
  }
  checked.result = verified ? ChangeResult::Verified : ChangeResult::NotConfirmed;
  checked.detail = "shows " + ShownText(now);
  return checked;
}

}  // namespace

// Starts from what the device shows now, so a caller overwrites only the fields its change alters
// and the rest are expected unchanged.
ExpectedChange ExpectedChange::Of(ChangeKind kind, const DeviceTarget& device) {
  ExpectedChange change;
  change.kind = kind;
  change.before = device;
  std::memcpy(change.ip, device.ip, 4);
  std::memcpy(change.mask, device.mask, 4);
  std::memcpy(change.gateway, device.gateway, 4);
  std::memcpy(change.mac, device.mac, 6);
  return change;
}

std::vector<CheckedChange> ChangeCheck::Check(const DeviceTable& devices) {
  // The index is built once for all expectations instead of scanning the list per change.
  const ListedByMac listed = IndexByMac(devices.Listed());
  std::vector<CheckedChange> checked;
  checked.reserve(m_expected.size());
  for (const ExpectedChange& change : m_expected) checked.push_back(CheckOne(change, listed));
  // Clearing here means each expectation is checked exactly once.
  m_expected.clear();
  return checked;
}

const char* ChangeResultCode(ChangeResult result) {
  switch (result) {
    case ChangeResult::Verified:
      return "verified";
    case ChangeResult::NotConfirmed:
      return "not-confirmed";
    case ChangeResult::NotFound:
      return "not-found";
  }
  // Reached only for a value outside the enumerators; it reads as not found.
  return "not-found";
}

std::string ShownText(const DeviceTarget& device) {
  return device.name + " " + IPAddressText(device.ip) + " " + IPAddressText(device.mask) + " gw " +
         IPAddressText(device.gateway) + ", " + MACAddressText(device.mac) + ", " + device.version;
}
