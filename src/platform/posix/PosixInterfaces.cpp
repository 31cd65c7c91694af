/*
 * Turns the system's getifaddrs list into NetworkInterface entries, one per IPv4 address, with the
 * address in host byte order, the interface index, flags and a prefix length counted from the
 * netmask.
 */
#include "PosixInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace {

int PrefixLength(const sockaddr* netmask) {
  if (netmask == nullptr || netmask->sa_family != AF_INET) return 32;
  sockaddr_in mask;
  std::memcpy(&mask, netmask, sizeof mask);
  std::uint32_t bits = ntohl(mask.sin_addr.s_addr);
  int n = 0;
  while (n < 32 && (bits & 0x80000000u) != 0) {
    bits <<= 1;
    ++n;
  }
  return n;
}

}  // namespace

std::vector<NetworkInterface> ListPosixInterfaces() {
  std::vector<NetworkInterface> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* ifa = list; ifa != nullptr; ifa = ifa->ifa_next) {
    if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET) continue;
    NetworkInterface entry;
    entry.name = ifa->ifa_name;
    // A labelled address ("eth0:1") belongs to its interface: the name without the label.
    if (auto colon = entry.name.find(':'); colon != std::string::npos) entry.name.resize(colon);
    const unsigned index = if_nametoindex(entry.name.c_str());
    // An address whose interface has no index is left out.
    if (index == 0) continue;
    entry.index = static_cast<int>(index);
    sockaddr_in address;
    std::memcpy(&address, ifa->ifa_addr, sizeof address);
    entry.address = ntohl(address.sin_addr.s_addr);
    entry.prefixLength = PrefixLength(ifa->ifa_netmask);
    const unsigned flags = ifa->ifa_flags;
    // Up only when the interface is both up and running.
    entry.up = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0;
    entry.broadcast = (flags & IFF_BROADCAST) != 0;
    entry.loopback = (flags & IFF_LOOPBACK) != 0;
    out.push_back(std::move(entry));
  }
  freeifaddrs(list);
  return out;
}
