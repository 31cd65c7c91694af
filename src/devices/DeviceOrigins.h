// Where the listed devices were heard. Each reply arrives on one interface of this computer;
// its origin is that interface with this computer's address there (the one the reply was sent
// to, else the first), read from the interface list once per discovery. A device record names
// the origins that heard its device by one number, a set kept here: most devices are heard on
// one interface, so there are few sets, and a record spends four bytes on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system/Services.h"

class DeviceOrigins final {
 public:
  using SetId = std::uint32_t;
  static constexpr SetId kNowhere = 0;  // not known where

  struct Origin {
    int index = 0;              // the interface's
    std::string name;           // empty when the interface list did not have it
    std::uint32_t address = 0;  // this computer's address there, host order; 0 when not known
    int prefixLength = 0;
    bool loopback = false;
    // Every network of the interface (an address and its prefix): a device within any of them
    // is reachable from here.
    std::vector<std::pair<std::uint32_t, int>> networks;
  };

  // The set with the origin of one more reply added. A reply whose interface is not known
  // adds nothing.
  SetId Add(SetId set, const DatagramInfo& where);
  // The origins of a set, in the order in which they first heard the device.
  const std::vector<const Origin*>& Members(SetId set) const;
  // The first origin of a set; null for kNowhere.
  const Origin* First(SetId set) const;
  // Forgets every origin and set: the next reply reads the interface list again.
  void Clear();
  std::size_t SetCount() const { return m_sets.size(); }

 private:
  const Origin* OriginOf(const DatagramInfo& where);
  SetId Intern(std::vector<const Origin*> members);
  void ReadInterfaces();

  std::vector<NetworkInterface> m_interfaces;
  bool m_bListed = false;
  std::vector<int> m_relisted;  // indexes missing from the list, read once more for each
  std::unordered_map<std::uint64_t, std::unique_ptr<Origin>> m_origins;  // by index, address
  std::unordered_map<const Origin*, SetId> m_alone;                      // the set of one origin
  std::vector<std::vector<const Origin*>> m_sets{std::vector<const Origin*>{}};
};
