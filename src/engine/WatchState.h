// What a watch knows of the devices on the network: one entry per MAC address, the values its
// last reply carried and when that was. A device is the same device while its MAC is: the
// first reply with a MAC not known makes it appear, a reply whose values differ from the last
// changes it, and no reply with its MAC for the gone-after time makes it gone. A device is
// forgotten when it is told gone, so the state holds only the devices heard within that time;
// if it answers again it appears again.
//
// The values compared are the name, address, mask, gateway and version: where a device was
// heard and its warnings are told as they stand but change nothing alone (a device heard on two
// bridged interfaces, or one whose address another device took, is still as it was).
//
// Devices fresh from the factory may share a MAC. Within one round (from one Sweep to the
// next) a second reply with a known MAC but other values is such a device, not a change: the
// values heard first stay, and the MAC is noted as shared (TakeShared) instead of being told
// changed back and forth every round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// One device as a watch tells it.
struct WatchedDevice {
  std::string mac;  // "00-1A-2B-3C-4D-01"
  std::string name;
  std::string ip;
  std::string mask;
  std::string gateway;
  std::string version;
  std::string interfaceName;          // empty when not known
  std::vector<std::string> warnings;  // hint codes

  // The values a change is judged by are equal.
  bool SameValues(const WatchedDevice& other) const;
};

struct WatchEvent {
  enum class Kind { Appeared, Changed, Gone };
  Kind kind = Kind::Appeared;
  WatchedDevice device;  // as it is now; for Gone, as it was last heard
  WatchedDevice before;  // Changed only: as it was before
};

// "appeared", "changed", "gone": the codes the outputs write.
const char* WatchEventCode(WatchEvent::Kind kind);

class WatchState final {
 public:
  // goneAfterMs: no reply for this long makes a device gone.
  explicit WatchState(std::uint64_t goneAfterMs) : m_goneAfterMs(goneAfterMs) {}

  // The 48 bits of a MAC address written as the protocol's text or typed (ParseTypedMACAddress);
  // false for anything else.
  static bool MacKey(const std::string& mac, std::uint64_t& key);

  // A reply carried this device at nowMs (a monotonic clock). Appeared for a MAC not known,
  // Changed when its values differ from the last, nothing otherwise. The device's text of its
  // MAC is written in the protocol's form; a device whose MAC cannot be read is ignored.
  std::optional<WatchEvent> Heard(const WatchedDevice& device, std::uint64_t nowMs);
  // A device known already, as at nowMs, with no event (a baseline). A second device with the
  // same MAC takes the place of the first.
  void Know(const WatchedDevice& device, std::uint64_t nowMs);
  // Every device no reply carried for the gone-after time by nowMs, in the order they were
  // first known, each told Gone and forgotten. A new round starts.
  std::vector<WatchEvent> Sweep(std::uint64_t nowMs);
  // The MACs that more than one device answered with since the last call, each once while it
  // stays known.
  std::vector<std::string> TakeShared();

  std::size_t Size() const { return m_devices.size(); }
  std::uint64_t GoneAfterMs() const { return m_goneAfterMs; }

 private:
  struct Entry {
    WatchedDevice device;
    std::uint64_t lastHeardMs = 0;
    std::uint64_t order = 0;  // when it was first known, for the order of Sweep
    std::uint64_t round = 0;  // the last round that heard it
    bool shared = false;      // told shared already
  };

  std::uint64_t m_goneAfterMs;
  std::uint64_t m_nextOrder = 0;
  std::uint64_t m_round = 1;  // 0: no round heard it yet (a baseline)
  std::vector<std::string> m_shared;
  std::unordered_map<std::uint64_t, Entry> m_devices;
};
