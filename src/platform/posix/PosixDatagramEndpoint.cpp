/*
 * A Linux IPv4 datagram endpoint whose receiving is done by a DatagramReader thread. Open makes a
 * non-blocking socket, enlarges its receive buffer, asks for per-datagram details and then starts
 * the reader, which takes every datagram off the socket from then on. Receive calls take from the
 * reader's queue, and NativeHandle gives an event loop the reader's wake-up descriptor rather than
 * the socket. Sends go to the socket directly, with the limited broadcast sent separately out of
 * each broadcast-capable interface. Each endpoint is entered in a shared Registry under a serial
 * number for its whole life.
 */
#include "PosixDatagramEndpoint.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/sock_diag.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "PosixInterfaces.h"
#include "platform/system/SocketSettings.h"

namespace {

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;
// The receive buffer asked for, as the system counts it: some 100,000 device replies.
constexpr std::uint32_t kWantedReceiveBuffer = 8u << 20;

// Asks for a large receive buffer, within the configured limit. Beyond net.core.rmem_max only
// with the right to (SO_RCVBUFFORCE); otherwise the system cuts the request to that maximum.
void SizeReceiveBuffer(int fd) {
  // A limit of 0 means none: 8 MiB is wanted. With a limit of 2 MiB, 1 MiB is passed and the
  // system reports 2 MiB.
  const std::uint32_t limit = SocketSettings::Get().receiveBufferLimit;
  const std::uint32_t want =
      limit != 0 ? std::min(limit, kWantedReceiveBuffer) : kWantedReceiveBuffer;
  // The system doubles what it is given, for its bookkeeping.
  const int value = static_cast<int>(want / 2);
  // SO_RCVBUFFORCE fails without the privilege; SO_RCVBUF then applies, capped at rmem_max, and
  // its failure is ignored.
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &value, sizeof value) != 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &value, sizeof value);
}

// The interface and destination address of each datagram, and the system's drop count.
void AskForReceiveDetails(int fd) {
  const int on = 1;
  // Results are not checked; either option may be missing on the socket.
  setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
}

sockaddr_in MakeAddress(std::uint32_t addr, std::uint16_t port) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(addr);
  return sa;
}

// Sends one datagram out of the interface ifindex, from source.
ssize_t SendVia(int fd, const void* data, std::size_t len, const sockaddr_in& to, unsigned ifindex,
                in_addr source) {
  iovec iov;
  iov.iov_base = const_cast<void*>(data);
  iov.iov_len = len;
  // The union gives the control buffer the alignment of cmsghdr, which CMSG_DATA relies on.
  union {
    cmsghdr header;
    char bytes[CMSG_SPACE(sizeof(in_pktinfo))];
  } control;
  std::memset(&control, 0, sizeof control);
  msghdr msg;
  std::memset(&msg, 0, sizeof msg);
  msg.msg_name = const_cast<sockaddr_in*>(&to);
  msg.msg_namelen = sizeof to;
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control.bytes;
  msg.msg_controllen = sizeof control.bytes;
  cmsghdr* c = &control.header;
  c->cmsg_level = IPPROTO_IP;
  c->cmsg_type = IP_PKTINFO;
  c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
  in_pktinfo info;
  std::memset(&info, 0, sizeof info);
  // ipi_ifindex picks the outgoing interface and ipi_spec_dst the source address its datagram
  // carries.
  info.ipi_ifindex = static_cast<int>(ifindex);
  info.ipi_spec_dst = source;
  std::memcpy(CMSG_DATA(c), &info, sizeof info);
  ssize_t n;
  int tries = 0;
  do {
    n = sendmsg(fd, &msg, 0);
  } while (n < 0 && errno == EINTR && ++tries < 3);
  return n;
}

}  // namespace

std::unique_ptr<PosixDatagramEndpoint> PosixDatagramEndpoint::Open(
    std::shared_ptr<Registry> registry) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  SizeReceiveBuffer(fd);
  AskForReceiveDetails(fd);
  // The reader reads fd but does not own it, so on failure the socket is closed here.
  std::unique_ptr<DatagramReader> reader = DatagramReader::Start(fd);
  if (!reader) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<PosixDatagramEndpoint>(
      new PosixDatagramEndpoint(fd, std::move(reader), std::move(registry)));
}

PosixDatagramEndpoint::PosixDatagramEndpoint(int fd, std::unique_ptr<DatagramReader> reader,
                                             std::shared_ptr<Registry> registry)
    : m_fd(fd),
      m_reader(std::move(reader)),
      m_registry(std::move(registry)),
      m_serial(m_registry->Add(this)) {}

PosixDatagramEndpoint::~PosixDatagramEndpoint() {
  // The endpoint leaves the registry only after its reader thread has stopped.
  Close();
  m_registry->Remove(m_serial);
}

bool PosixDatagramEndpoint::Bind(std::uint16_t port) {
  // A socket is bound at most once; a second Bind fails.
  if (m_fd < 0 || m_bound) return false;
  sockaddr_in sa = MakeAddress(INADDR_ANY, port);
  if (bind(m_fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) return false;
  m_bound = true;
  return true;
}

void PosixDatagramEndpoint::SetBroadcast(bool on) {
  if (m_fd < 0) return;
  int value = on ? 1 : 0;
  setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &value, sizeof value);
}

int PosixDatagramEndpoint::SendTo(const void* data, std::size_t len, std::uint32_t addr,
                                  std::uint16_t port) {
  // A null buffer is accepted only with a length of zero.
  if (m_fd < 0 || (data == nullptr && len != 0)) return -1;
  // On Linux the limited broadcast leaves by one interface only; the local segment means all.
  if (addr == kLimitedBroadcast) return SendOnEveryInterface(data, len, port);
  sockaddr_in to = MakeAddress(addr, port);
  ssize_t n;
  int tries = 0;
  do {
    n = sendto(m_fd, data, len, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  } while (n < 0 && errno == EINTR && ++tries < 3);
  return n < 0 ? -1 : static_cast<int>(n);
}

int PosixDatagramEndpoint::SendOnEveryInterface(const void* data, std::size_t len,
                                                std::uint16_t port) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return -1;
  const sockaddr_in to = MakeAddress(kLimitedBroadcast, port);
  std::set<unsigned> done;
  int result = -1;
  for (ifaddrs* ifa = list; ifa != nullptr; ifa = ifa->ifa_next) {
    if (ifa->ifa_addr == nullptr || ifa->ifa_addr->sa_family != AF_INET) continue;
    const unsigned flags = ifa->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_BROADCAST) == 0 || (flags & IFF_LOOPBACK) != 0)
      continue;
    unsigned index = if_nametoindex(ifa->ifa_name);
    if (index == 0 || !done.insert(index).second) continue;  // once per interface
    sockaddr_in local;
    // Copied into a sockaddr_in so its address can be read as one.
    std::memcpy(&local, ifa->ifa_addr, sizeof local);
    if (SendVia(m_fd, data, len, to, index, local.sin_addr) >= 0) result = static_cast<int>(len);
  }
  freeifaddrs(list);
  return result;
}

int PosixDatagramEndpoint::SendOnInterface(const void* data, std::size_t len, std::uint32_t addr,
                                           std::uint16_t port, int interfaceIndex) {
  // Looks the interface up by index for its address; an index that is not listed or an interface
  // that is down gives -1.
  if (m_fd < 0 || (data == nullptr && len != 0) || interfaceIndex <= 0) return -1;
  for (const NetworkInterface& i : ListPosixInterfaces()) {
    if (i.index != interfaceIndex) continue;
    if (!i.up) return -1;
    in_addr source;
    // The listed address is in host order, as MakeAddress takes its, so it is turned into network
    // order here.
    source.s_addr = htonl(i.address);
    const ssize_t n = SendVia(m_fd, data, len, MakeAddress(addr, port),
                              static_cast<unsigned>(interfaceIndex), source);
    return n < 0 ? -1 : static_cast<int>(n);
  }
  return -1;
}

int PosixDatagramEndpoint::Receive(void* buf, std::size_t len) {
  DatagramInfo info;
  return ReceiveFrom(buf, len, info);
}

int PosixDatagramEndpoint::ReceiveFrom(void* buf, std::size_t len, DatagramInfo& info) {
  // info is reset even when nothing is taken.
  info = DatagramInfo{};
  if (m_fd < 0 || !m_reader || (buf == nullptr && len != 0)) return -1;
  return m_reader->Take(buf, len, info);
}

void PosixDatagramEndpoint::Close() {
  if (m_fd < 0) return;
  // Kept because Lost needs the socket and the reader, both gone after Close.
  m_lostAtClose = Lost();
  m_reader.reset();  // the thread must be gone before its socket number can be reused
  close(m_fd);
  m_fd = -1;
}

int PosixDatagramEndpoint::NativeHandle() const {
  return m_fd >= 0 && m_reader ? m_reader->WakeHandle() : -1;
}

std::size_t PosixDatagramEndpoint::Queued() const {
  return m_fd >= 0 && m_reader ? m_reader->Queued() : 0;
}

bool PosixDatagramEndpoint::HasWaiting() {
  if (m_fd < 0 || !m_reader) return false;
  // In the order a datagram travels (system, reader, queue), so that none slips between looks.
  char byte = 0;
  // Peeking succeeds even for an empty datagram. Looking at the system first, then at the reader's
  // batch, then at its queue, a datagram moving along that path is seen in a later look if not in
  // an earlier one.
  if (recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0) return true;
  return m_reader->Busy() || m_reader->Queued() > 0;
}

std::uint64_t PosixDatagramEndpoint::Lost() const {
  if (m_fd < 0 || !m_reader) return m_lostAtClose;
  // Both counts are the system's drops; SO_MEMINFO can be newer than the last datagram's, so the
  // larger is taken.
  std::uint64_t system = m_reader->SystemDropsSeen();
  // Drops after the last datagram read show only here.
  std::uint32_t meminfo[SK_MEMINFO_VARS] = {};
  socklen_t len = sizeof meminfo;
  // The length check makes sure the system filled the drops slot before it is read.
  if (getsockopt(m_fd, SOL_SOCKET, SO_MEMINFO, meminfo, &len) == 0 &&
      len > SK_MEMINFO_DROPS * sizeof(std::uint32_t))
    system = std::max<std::uint64_t>(system, meminfo[SK_MEMINFO_DROPS]);
  return system + m_reader->Overflowed();
}

int PosixDatagramEndpoint::ReceiveBufferBytes() const {
  if (m_fd < 0) return -1;
  int value = 0;
  socklen_t len = sizeof value;
  // The size as the system reports it, double what was set.
  return getsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &value, &len) == 0 ? value : -1;
}

std::uint64_t PosixDatagramEndpoint::Registry::Add(PosixDatagramEndpoint* endpoint) {
  // Serials only grow, so a serial whose endpoint was removed finds nothing rather than a later
  // endpoint.
  std::uint64_t serial = m_next++;
  m_endpoints[serial] = endpoint;
  return serial;
}

void PosixDatagramEndpoint::Registry::Remove(std::uint64_t serial) {
  m_endpoints.erase(serial);
}

// Null for a serial that is unknown or removed.
PosixDatagramEndpoint* PosixDatagramEndpoint::Registry::Find(std::uint64_t serial) const {
  auto it = m_endpoints.find(serial);
  return it != m_endpoints.end() ? it->second : nullptr;
}
