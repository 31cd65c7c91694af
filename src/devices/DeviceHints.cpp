#include "devices/DeviceHints.h"

#include "platform/system/Resources.h"
#include "protocol/Subnet.h"
#include "res/ResourceIds.h"

namespace {

bool SaysNetwork(const DeviceOrigins::Origin* origin) {
  return origin != nullptr && !origin->loopback && !origin->networks.empty();
}

// What one network of an interface says of an address.
enum class Place { Unknown, Outside, Host, NetworkAddress, Broadcast };

Place PlaceIn(std::uint32_t ip, std::uint32_t address, int prefix) {
  // A /32 holds only this computer's address: whatever is heard there lies beyond the link.
  if (prefix >= 32) return Place::Unknown;
  if (!InNetwork(ip, address, prefix)) return Place::Outside;
  // A /31 is two hosts and no more (RFC 3021).
  if (prefix == 31) return Place::Host;
  const std::uint32_t mask = PrefixMask(prefix);
  if (ip == (address & mask)) return Place::NetworkAddress;
  if (ip == (address | ~mask)) return Place::Broadcast;
  return Place::Host;
}

// No device can be reached at "this network" or the limited broadcast, whatever the networks.
bool NoDeviceAddress(std::uint32_t ip) {
  return ip == 0 || ip == 0xFFFFFFFFu;
}

// A network that holds ip as its own or its broadcast address, and the origin it belongs to.
struct UnusableIn {
  const DeviceOrigins::Origin* origin = nullptr;
  std::uint32_t address = 0;
  int prefix = 0;
  Place place = Place::Unknown;
};

// How the origins' networks judge ip: reached (a host in one of them, or a network that cannot
// tell), else unusable in one (the first such network is kept for the sentence), else outside
// all of them.
struct Judgement {
  bool anyNetwork = false;
  bool reachable = false;
  UnusableIn unusable;
};

Judgement Judge(std::uint32_t ip, const std::vector<const DeviceOrigins::Origin*>& heardBy) {
  Judgement j;
  for (const DeviceOrigins::Origin* origin : heardBy) {
    if (!SaysNetwork(origin)) continue;
    j.anyNetwork = true;
    for (const auto& [address, prefix] : origin->networks) {
      const Place place = PlaceIn(ip, address, prefix);
      if (place == Place::Host || place == Place::Unknown) j.reachable = true;
      if ((place == Place::NetworkAddress || place == Place::Broadcast) &&
          j.unusable.origin == nullptr)
        j.unusable = {origin, address, prefix, place};
    }
  }
  return j;
}

// The origin whose address ip is: this computer's, on an interface that heard the device.
const DeviceOrigins::Origin* OwnAddressOn(
    std::uint32_t ip, const std::vector<const DeviceOrigins::Origin*>& heardBy) {
  if (ip == 0) return nullptr;
  for (const DeviceOrigins::Origin* origin : heardBy) {
    if (origin == nullptr || origin->loopback) continue;
    if (origin->address == ip) return origin;
    for (const auto& network : origin->networks)
      if (network.first == ip) return origin;
  }
  return nullptr;
}

// The origin whose network the outside-subnet sentence names: the first that says one.
const DeviceOrigins::Origin* NamedOrigin(const std::vector<const DeviceOrigins::Origin*>& heardBy) {
  for (const DeviceOrigins::Origin* origin : heardBy)
    if (SaysNetwork(origin)) return origin;
  return nullptr;
}

std::string InterfaceName(const DeviceOrigins::Origin& origin) {
  return origin.name.empty() ? "#" + std::to_string(origin.index) : origin.name;
}

}  // namespace

std::vector<const char*> DeviceHintCodes(unsigned hints) {
  std::vector<const char*> codes;
  if (hints & HINT_OUTSIDE_SUBNET) codes.push_back("outside-subnet");
  if (hints & HINT_UNUSABLE_ADDRESS) codes.push_back("unusable-address");
  if (hints & (HINT_DUPLICATE_IP | HINT_OWN_ADDRESS)) codes.push_back("duplicate-ip");
  if (hints & HINT_LINK_LOCAL) codes.push_back("link-local");
  return codes;
}

unsigned DeviceHints(std::uint32_t ip, const std::vector<const DeviceOrigins::Origin*>& heardBy,
                     std::uint32_t rowsWithAddress) {
  unsigned hints = 0;
  const Judgement j = Judge(ip, heardBy);
  if (NoDeviceAddress(ip) || (!j.reachable && j.unusable.origin != nullptr))
    hints |= HINT_UNUSABLE_ADDRESS;
  else if (j.anyNetwork && !j.reachable)
    hints |= HINT_OUTSIDE_SUBNET;
  if (rowsWithAddress > 1) hints |= HINT_DUPLICATE_IP;
  if (OwnAddressOn(ip, heardBy) != nullptr) hints |= HINT_OWN_ADDRESS;
  if (IsLinkLocal(ip)) hints |= HINT_LINK_LOCAL;
  return hints;
}

std::string OriginText(const DeviceOrigins::Origin& origin) {
  std::string text = InterfaceName(origin);
  if (origin.address != 0)
    text += " (" + AddressPrefixText(origin.address, origin.prefixLength) + ")";
  return text;
}

std::string DeviceHintText(unsigned hints, std::uint32_t ip,
                           const std::vector<const DeviceOrigins::Origin*>& heardBy) {
  const std::string address = AddressText(ip);
  std::string text;
  auto add = [&text](const std::string& sentence) {
    if (!text.empty()) text += '\n';
    text += sentence;
  };
  if (hints & HINT_OUTSIDE_SUBNET) {
    if (const DeviceOrigins::Origin* origin = NamedOrigin(heardBy))
      add(FillPlaceholders(
          AfxLoadString(IDS_HINT_OUTSIDE_SUBNET),
          {address, NetworkText(origin->address, origin->prefixLength), OriginText(*origin)}));
  }
  if (hints & HINT_UNUSABLE_ADDRESS) {
    const UnusableIn in = Judge(ip, heardBy).unusable;
    if (NoDeviceAddress(ip) || in.origin == nullptr)
      add(FillPlaceholders(AfxLoadString(IDS_HINT_NO_ADDRESS), {address}));
    else
      add(FillPlaceholders(AfxLoadString(in.place == Place::Broadcast ? IDS_HINT_BROADCAST_ADDRESS
                                                                      : IDS_HINT_NETWORK_ADDRESS),
                           {address, NetworkText(in.address, in.prefix), OriginText(*in.origin)}));
  }
  if (hints & HINT_DUPLICATE_IP)
    add(FillPlaceholders(AfxLoadString(IDS_HINT_DUPLICATE_IP), {address}));
  if (hints & HINT_OWN_ADDRESS) {
    if (const DeviceOrigins::Origin* origin = OwnAddressOn(ip, heardBy))
      add(FillPlaceholders(AfxLoadString(IDS_HINT_OWN_ADDRESS), {address, InterfaceName(*origin)}));
  }
  if (hints & HINT_LINK_LOCAL) add(FillPlaceholders(AfxLoadString(IDS_HINT_LINK_LOCAL), {address}));
  return text;
}
