/*
 * Works on IPv4 addresses as 32-bit numbers, and every function here goes through PrefixMask,
 * which first clamps the prefix to 0..32.
 */
#include "protocol/Subnet.h"

#include <algorithm>

namespace {

int Clamp(int prefixLength) {
  return std::clamp(prefixLength, 0, 32);
}

}  // namespace

std::uint32_t PrefixMask(int prefixLength) {
  // For 24, 0xFFFFFFFF << 8 gives 0xFFFFFF00; 40 clamps to 32 and -3 clamps to 0.
  const int n = Clamp(prefixLength);
  // A shift by 32 is undefined: the whole mask is its own case.
  return n == 0 ? 0u : 0xFFFFFFFFu << (32 - n);
}

// With prefix 0 the mask is 0, so every address matches every base.
bool InNetwork(std::uint32_t address, std::uint32_t base, int prefixLength) {
  const std::uint32_t mask = PrefixMask(prefixLength);
  return (address & mask) == (base & mask);
}

bool IsLinkLocal(std::uint32_t address) {
  return InNetwork(address, 0xA9FE0000u, 16);
}

std::string AddressText(std::uint32_t address) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (shift != 24) text += '.';
    text += std::to_string((address >> shift) & 0xFFu);
  }
  return text;
}

std::string AddressPrefixText(std::uint32_t address, int prefixLength) {
  return AddressText(address) + "/" + std::to_string(Clamp(prefixLength));
}

std::string NetworkText(std::uint32_t address, int prefixLength) {
  return AddressPrefixText(address & PrefixMask(prefixLength), prefixLength);
}
