/*
 * Turns each reply's arrival point (interface index and local address) into a cached Origin built
 * from the interface list, and names sets of origins by small numbers. Add calls OriginOf, which
 * reads the list lazily on the first reply, then hands the set to Intern. Set ids are indexes into
 * m_sets, whose slot 0 always holds the empty set kNowhere. The stored Origin pointers stay valid
 * until Clear, which drops the list, origins and sets together.
 */
#include "devices/DeviceOrigins.h"

#include <algorithm>

#include "protocol/Subnet.h"

namespace {

std::uint64_t OriginKey(const DatagramInfo& where) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(where.interfaceIndex)) << 32) |
         where.localAddr;
}

}  // namespace

// With no network service the list is empty, yet m_bListed is still set, so the list is not read
// again until Clear or an unknown index.
void DeviceOrigins::ReadInterfaces() {
  DatagramNetwork* network = AfxServices().network;
  m_interfaces = network != nullptr ? network->Interfaces() : std::vector<NetworkInterface>{};
  m_bListed = true;
}

const DeviceOrigins::Origin* DeviceOrigins::OriginOf(const DatagramInfo& where) {
  const std::uint64_t key = OriginKey(where);
  if (auto it = m_origins.find(key); it != m_origins.end()) return it->second.get();

  if (!m_bListed) ReadInterfaces();
  auto listed = [&] {
    return std::any_of(m_interfaces.begin(), m_interfaces.end(),
                       [&](const NetworkInterface& i) { return i.index == where.interfaceIndex; });
  };
  // An interface that came up since the list was read: read it once more for its sake.
  if (!listed() &&
      std::find(m_relisted.begin(), m_relisted.end(), where.interfaceIndex) == m_relisted.end()) {
    // Noting the index before reading lets each unknown index cause at most one reread between
    // Clears.
    m_relisted.push_back(where.interfaceIndex);
    ReadInterfaces();
  }

  auto origin = std::make_unique<Origin>();
  origin->index = where.interfaceIndex;
  const NetworkInterface* chosen = nullptr;
  // Starting at -1 lets the first entry of the index win even at fit 0, and the strict > below
  // keeps the earliest entry among equal fits.
  int chosenFit = -1;
  for (const NetworkInterface& i : m_interfaces) {
    if (i.index != where.interfaceIndex) continue;
    origin->name = i.name;
    origin->loopback = i.loopback;
    // Every address of the interface adds its network, whichever address is chosen for the origin.
    origin->networks.emplace_back(i.address, i.prefixLength);
    // The address the reply was sent to, else the one whose network it was broadcast on,
    // else the first.
    const int fit = i.address == where.localAddr                            ? 2
                    : InNetwork(where.localAddr, i.address, i.prefixLength) ? 1
                                                                            : 0;
    if (fit > chosenFit) {
      chosen = &i;
      chosenFit = fit;
    }
  }
  // An index absent from the list still makes an origin, with an empty name, address 0 and no
  // networks.
  if (chosen != nullptr) {
    origin->address = chosen->address;
    origin->prefixLength = chosen->prefixLength;
  }
  const Origin* made = origin.get();
  m_origins.emplace(key, std::move(origin));
  return made;
}

DeviceOrigins::SetId DeviceOrigins::Add(SetId set, const DatagramInfo& where) {
  // Index 0 means the interface is not known, so the set comes back unchanged.
  if (where.interfaceIndex == 0) return set;
  const Origin* origin = OriginOf(where);
  // An out-of-range or empty set starts afresh; sets of one origin are cached in m_alone to skip
  // the search in Intern.
  if (set == kNowhere || set >= m_sets.size()) {
    if (auto it = m_alone.find(origin); it != m_alone.end()) return it->second;
    const SetId made = Intern({origin});
    m_alone.emplace(origin, made);
    return made;
  }
  const std::vector<const Origin*>& members = m_sets[set];
  if (std::find(members.begin(), members.end(), origin) != members.end()) return set;
  std::vector<const Origin*> grown = members;
  grown.push_back(origin);
  return Intern(std::move(grown));
}

// The search starts at 1 because 0 is the empty set, and compares in order, so {a, b} and {b, a}
// get different ids.
DeviceOrigins::SetId DeviceOrigins::Intern(std::vector<const Origin*> members) {
  // Sets of more than one origin are few (devices heard on two interfaces at once): a search
  // costs less than an index would.
  for (SetId id = 1; id < m_sets.size(); ++id)
    if (m_sets[id] == members) return id;
  m_sets.push_back(std::move(members));
  return static_cast<SetId>(m_sets.size() - 1);
}

const std::vector<const DeviceOrigins::Origin*>& DeviceOrigins::Members(SetId set) const {
  // Any unknown id reads as the empty set, which relies on slot 0 always existing.
  return set < m_sets.size() ? m_sets[set] : m_sets[kNowhere];
}

const DeviceOrigins::Origin* DeviceOrigins::First(SetId set) const {
  const std::vector<const Origin*>& members = Members(set);
  return members.empty() ? nullptr : members.front();
}

void DeviceOrigins::Clear() {
  m_interfaces.clear();
  m_bListed = false;
  m_relisted.clear();
  m_alone.clear();
  // Slot 0 is put back so that Members and Intern keep finding the empty set there.
  m_sets.assign(1, std::vector<const Origin*>{});
  m_origins.clear();
}
