/*
 * Turns replies into events for one device per 48-bit MAC key. Heard makes an entry for an unknown
 * key (Appeared), or compares the reply with the entry's values (Changed, a shared MAC, or
 * nothing). Sweep ends a round: it drops each entry not heard for the gone-after time and tells it
 * Gone. Know seeds entries without events. The round numbers are what tell a second device with
 * the same MAC from a real change.
 */
#include "engine/WatchState.h"

#include <algorithm>
#include <utility>

#include "protocol/AddressText.h"
#include "protocol/TypedAddress.h"

bool WatchedDevice::SameValues(const WatchedDevice& other) const {
  return name == other.name && ip == other.ip && mask == other.mask && gateway == other.gateway &&
         version == other.version;
}

const char* WatchEventCode(WatchEvent::Kind kind) {
  switch (kind) {
    case WatchEvent::Kind::Appeared:
      return "appeared";
    case WatchEvent::Kind::Changed:
      return "changed";
    case WatchEvent::Kind::Gone:
      return "gone";
  }
  // Reached only for a value that is none of the three kinds.
  return "";
}

bool WatchState::MacKey(const std::string& mac, std::uint64_t& key) {
  BYTE bytes[6] = {};
  if (!ParseTypedMACAddress(mac, bytes)) return false;
  key = 0;
  // The six bytes fold most significant first: 00-1A-2B-3C-4D-01 gives 0x001A2B3C4D01.
  for (BYTE b : bytes) key = (key << 8) | b;
  return true;
}

namespace {

// The device with its MAC in the protocol's text form, whichever form it came in.
WatchedDevice Normalized(const WatchedDevice& device, std::uint64_t key) {
  WatchedDevice out = device;
  BYTE bytes[6] = {};
  // The inverse of MacKey's fold: byte 5 takes the lowest 8 bits, byte 0 the highest.
  for (int i = 5; i >= 0; --i, key >>= 8) bytes[i] = static_cast<BYTE>(key & 0xFF);
  out.mac = MACAddressText(bytes);
  return out;
}

}  // namespace

std::optional<WatchEvent> WatchState::Heard(const WatchedDevice& device, std::uint64_t nowMs) {
  std::uint64_t key = 0;
  if (!MacKey(device.mac, key)) return std::nullopt;
  auto it = m_devices.find(key);
  if (it == m_devices.end()) {
    Entry entry{Normalized(device, key), nowMs, m_nextOrder++, m_round};
    WatchEvent event{WatchEvent::Kind::Appeared, entry.device, {}};
    m_devices.emplace(key, std::move(entry));
    return event;
  }
  Entry& entry = it->second;
  // A reply stamped earlier than one already counted never moves the last-heard time back.
  entry.lastHeardMs = std::max(entry.lastHeardMs, nowMs);
  // Read before the round is overwritten on the next line.
  const bool againThisRound = entry.round == m_round;
  entry.round = m_round;
  if (entry.device.SameValues(device)) {
    // Where it was heard and its warnings are told as they stand at the next event.
    entry.device.interfaceName = device.interfaceName;
    entry.device.warnings = device.warnings;
    return std::nullopt;
  }
  // A second device with this MAC in the same round: the first values stay, and the exchange adds
  // the MAC to m_shared only once per entry.
  if (againThisRound) {
    if (!std::exchange(entry.shared, true)) m_shared.push_back(entry.device.mac);
    return std::nullopt;
  }
  // before is the entry's old values, copied before the next line replaces them.
  WatchEvent event{WatchEvent::Kind::Changed, Normalized(device, key), entry.device};
  entry.device = event.device;
  return event;
}

void WatchState::Know(const WatchedDevice& device, std::uint64_t nowMs) {
  std::uint64_t key = 0;
  if (!MacKey(device.mac, key)) return;
  // Round 0 means no round has heard the entry, so its first differing reply is told Changed
  // rather than taken as a shared MAC; an existing entry is replaced, including its order and
  // shared flag.
  m_devices[key] = Entry{Normalized(device, key), nowMs, m_nextOrder++, 0};
}

std::vector<std::string> WatchState::TakeShared() {
  std::vector<std::string> shared;
  // The swap empties m_shared, so the same MACs are not returned again.
  shared.swap(m_shared);
  return shared;
}

std::vector<WatchEvent> WatchState::Sweep(std::uint64_t nowMs) {
  // The round moves on first, so replies after this Sweep count in the new one.
  ++m_round;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> gone;  // order, key
  for (const auto& [key, entry] : m_devices)
    if (nowMs >= entry.lastHeardMs && nowMs - entry.lastHeardMs >= m_goneAfterMs)
      gone.emplace_back(entry.order, key);
  // Orders are unique, so this puts the events in first-known order, which the map's iteration
  // does not give.
  std::sort(gone.begin(), gone.end());
  std::vector<WatchEvent> events;
  events.reserve(gone.size());
  for (const auto& [order, key] : gone) {
    auto it = m_devices.find(key);
    // The device is moved out before its entry is erased.
    events.push_back(WatchEvent{WatchEvent::Kind::Gone, std::move(it->second.device), {}});
    m_devices.erase(it);
  }
  return events;
}
