// Address arithmetic of IPv4 networks: prefixes, membership, the link-local range, and the
// "address/prefix" text forms. Addresses are numbers in host order, first octet highest.
#pragma once

#include <cstdint>
#include <string>

// The mask of a prefix length; lengths beyond 0..32 are taken as the nearest end.
std::uint32_t PrefixMask(int prefixLength);
// address lies within the network that holds base under this prefix.
bool InNetwork(std::uint32_t address, std::uint32_t base, int prefixLength);
// 169.254.0.0/16: what a device takes when no DHCP server answers it.
bool IsLinkLocal(std::uint32_t address);
// "10.77.2.1", "10.77.2.1/24" and the network's "10.77.2.0/24".
std::string AddressText(std::uint32_t address);
std::string AddressPrefixText(std::uint32_t address, int prefixLength);
std::string NetworkText(std::uint32_t address, int prefixLength);
