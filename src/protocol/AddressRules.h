// What a device's new address settings must be before they are sent: a change that would put
// a device where nothing can reach it is refused, one that is merely unusual is only warned of.
// Addresses in host order, first octet highest.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/basic_types.h"

enum class AddressProblem {
  None,
  ZeroAddress,        // 0.0.0.0 as the device's address
  NotAHostAddress,    // loopback, multicast or the limited broadcast address
  MaskNotContiguous,  // its ones are not one run from the top
  ZeroMask,           // 0.0.0.0 as the mask: every address would be its network
  NetworkAddress,     // the address of its own network (networks of four or more addresses)
  BroadcastAddress,   // the broadcast address of its own network
};

// A datagram's four address bytes, first octet first, as an address in host order.
std::uint32_t HostOrder(const BYTE bytes[4]);

// The first problem of an address with its mask, or None.
AddressProblem CheckDeviceAddress(std::uint32_t ip, std::uint32_t mask);
// Its ones are one run from the top bit down (0.0.0.0 and 255.255.255.255 included).
bool MaskIsContiguous(std::uint32_t mask);
// A gateway outside the device's network (0.0.0.0, no gateway, is never outside).
bool GatewayOutsideNetwork(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway);

// One sentence that says what is wrong, naming the address and mask ("10.0.0.0 is the address
// of the network 10.0.0.0/24 itself: no device can use it.").
std::string AddressProblemText(AddressProblem problem, std::uint32_t ip, std::uint32_t mask);
// The warning for a gateway outside the network.
std::string GatewayOutsideText(std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway);
