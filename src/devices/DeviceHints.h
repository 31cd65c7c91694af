// What the list tells of a device before a change goes wrong. The codes are fixed: exports
// write them.
//   outside-subnet    its address is not within the network of the interface that heard it,
//                     so its web page and services cannot be reached until its address is
//                     changed
//   unusable-address  its address is the network's own or its broadcast address (of a network
//                     of /30 or wider; a /31 has neither), 0.0.0.0 or 255.255.255.255: nothing
//                     reaches it there
//   duplicate-ip      another row of the list has the same address, or it is this computer's
//                     own address on the interface that heard it
//   link-local        its address is in 169.254.0.0/16: the device found no DHCP server
// A /32 (a point-to-point link, an address of its own) tells nothing of the addresses reached
// through it: a device heard there is neither outside nor unusable by that network.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "devices/DeviceOrigins.h"
#include "text/Placeholders.h"

enum DeviceHint : unsigned {
  HINT_OUTSIDE_SUBNET = 1u << 0,
  HINT_DUPLICATE_IP = 1u << 1,  // another row
  HINT_LINK_LOCAL = 1u << 2,
  HINT_UNUSABLE_ADDRESS = 1u << 3,
  HINT_OWN_ADDRESS = 1u << 4,  // this computer's: its code is duplicate-ip
};

// The codes of a set of hints, in the order above, each once.
std::vector<const char*> DeviceHintCodes(unsigned hints);

// The hints of a device at address ip (host order), heard by these origins, when this many
// rows of the list show that address (its own included). A loopback origin or one whose
// networks are not known says nothing of the device's network or of this computer's address.
unsigned DeviceHints(std::uint32_t ip, const std::vector<const DeviceOrigins::Origin*>& heardBy,
                     std::uint32_t rowsWithAddress);

// One sentence per hint, in the order above, each on a line of its own; empty for none.
std::string DeviceHintText(unsigned hints, std::uint32_t ip,
                           const std::vector<const DeviceOrigins::Origin*>& heardBy);

// "h2 (10.77.2.1/24)": an origin as the texts name it.
std::string OriginText(const DeviceOrigins::Origin& origin);
