/*
 * Checks a device's new IPv4 address and mask in a fixed order and words each problem as one
 * sentence, with addresses as 32-bit host-order values built by HostOrder. CheckDeviceAddress
 * returns only the first problem it finds, and the text functions write the network as
 * address/prefix.
 */
#include "protocol/AddressRules.h"

#include "protocol/Subnet.h"

namespace {

int PrefixOf(std::uint32_t mask) {
  int n = 0;
  while (n < 32 && (mask & (0x80000000u >> n)) != 0) ++n;
  return n;
}

}  // namespace

std::uint32_t HostOrder(const BYTE bytes[4]) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

bool MaskIsContiguous(std::uint32_t mask) {
  // Ones from the top: its complement plus one is a power of two (or zero for all ones).
  const std::uint32_t hosts = ~mask;
  return (hosts & (hosts + 1)) == 0;
}

AddressProblem CheckDeviceAddress(std::uint32_t ip, std::uint32_t mask) {
  if (ip == 0) return AddressProblem::ZeroAddress;
  if ((ip >> 24) == 127 || (ip >> 28) == 0xE || ip == 0xFFFFFFFFu)
    return AddressProblem::NotAHostAddress;
  // The mask checks come before the network and broadcast tests, since PrefixOf reads only the top
  // run of ones.
  if (!MaskIsContiguous(mask)) return AddressProblem::MaskNotContiguous;
  if (mask == 0) return AddressProblem::ZeroMask;
  // A /31 is two hosts (RFC 3021) and a /32 one: neither has a network or broadcast address.
  if (PrefixOf(mask) <= 30) {
    if ((ip & ~mask) == 0) return AddressProblem::NetworkAddress;
    if ((ip & ~mask) == ~mask) return AddressProblem::BroadcastAddress;
  }
  return AddressProblem::None;
}

bool GatewayOutsideNetwork(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway) {
  return gateway != 0 && (gateway & mask) != (ip & mask);
}

std::string AddressProblemText(AddressProblem problem, std::uint32_t ip, std::uint32_t mask) {
  const std::string address = AddressText(ip);
  // This is built for every problem, even None.
  const std::string network = AddressText(ip & mask) + "/" + std::to_string(PrefixOf(mask));
  switch (problem) {
    case AddressProblem::None:
      return {};
    case AddressProblem::ZeroAddress:
      return "0.0.0.0 is not an address a device can have.";
    case AddressProblem::NotAHostAddress:
      return address + " is a loopback, multicast or broadcast address, not one a device can have.";
    case AddressProblem::MaskNotContiguous:
      return "The subnet mask " + AddressText(mask) +
             " is not a mask: its ones must run unbroken from the left (255.255.255.0, say).";
    case AddressProblem::ZeroMask:
      return "The subnet mask 0.0.0.0 would make every address the device's own network.";
    case AddressProblem::NetworkAddress:
      return address + " is the address of the network " + network +
             " itself: no device can use it.";
    case AddressProblem::BroadcastAddress:
      return address + " is the broadcast address of the network " + network +
             ": no device can use it.";
  }
  return {};
}

std::string GatewayOutsideText(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway) {
  return "The gateway " + AddressText(gateway) + " is outside the network " +
         AddressText(ip & mask) + "/" + std::to_string(PrefixOf(mask)) + " of " + AddressText(ip) +
         ": the device will not reach it.";
}
