// The bare reader: what any program could take off the socket in the same conditions. Sends
// one discovery request, then reads replies with recvmmsg in a loop (64 at a time, blocking)
// and does nothing with them but count: no copying, no rows, no other thread. Run beside the
// program in the same rounds (same user, buffer and sender), its count bounds what the
// program can be expected to list.
//
// usage: lanorix_bench_bare --device ADDR [--device-port N] --count N [--idle-ms MS]
//                           [--receive-buffer BYTES]
// --receive-buffer: as the program's option, the buffer as the system counts it (the system
// is asked for half, which it doubles); default what the program asks for (8 MiB). Without
// the right to more, the system cuts the request to net.core.rmem_max.
// Output, one line:
//   bare received=<n> drops=<n> rcvbuf=<bytes> first_to_last_us=<us>
// drops: the socket's drop count (SO_RXQ_OVFL) at the last datagram. It stops after --count
// replies, or when none came for --idle-ms (default 2000).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/DevicePacket.h"

namespace {

struct Options {
  std::string device;
  long devicePort = 36;
  long count = 0;
  long idleMs = 2000;
  long receiveBuffer = 8 * 1024 * 1024;
};

bool ParseLong(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char* v = argv[i + 1];
    bool ok = true;
    if (a == "--device")
      o.device = v;
    else if (a == "--device-port")
      ok = ParseLong(v, 1, 65535, o.devicePort);
    else if (a == "--count")
      ok = ParseLong(v, 1, 100000000, o.count);
    else if (a == "--idle-ms")
      ok = ParseLong(v, 1, 600000, o.idleMs);
    else if (a == "--receive-buffer")
      ok = ParseLong(v, 2, 0x7FFFFFFF, o.receiveBuffer);
    else
      ok = false;
    if (!ok) return false;
  }
  return (argc % 2) == 1 && !o.device.empty() && o.count > 0;
}

long long NowUs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: lanorix_bench_bare --device ADDR [--device-port N] --count N "
                 "[--idle-ms MS] [--receive-buffer BYTES]\n");
    return 2;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(o.devicePort));
  if (inet_pton(AF_INET, o.device.c_str(), &to.sin_addr) != 1) {
    std::fprintf(stderr, "lanorix_bench_bare: not an IPv4 address: %s\n", o.device.c_str());
    return 2;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror("lanorix_bench_bare: socket");
    return 1;
  }
  // Asked for as the program asks: half, which the system doubles.
  const int half = static_cast<int>(o.receiveBuffer / 2);
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &half, sizeof half) != 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &half, sizeof half);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
  timeval idle{o.idleMs / 1000, (o.idleMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
  int rcvbuf = 0;
  socklen_t rcvbufLen = sizeof rcvbuf;
  getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, &rcvbufLen);

  BYTE request[DEVICE_PACKET_SIZE] = {};
  MakeDiscoveryRequest().Write(request);
  if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
      static_cast<ssize_t>(sizeof request)) {
    std::perror("lanorix_bench_bare: sendto");
    return 1;
  }
  constexpr unsigned kBatch = 64;
  static unsigned char bytes[kBatch][64];
  static unsigned char control[kBatch][CMSG_SPACE(sizeof(std::uint32_t))];
  mmsghdr msgs[kBatch];
  iovec iov[kBatch];
  long received = 0;
  std::uint32_t drops = 0;
  long long first = 0, last = 0;
  while (received < o.count) {
    for (unsigned i = 0; i < kBatch; ++i) {
      iov[i] = {bytes[i], sizeof bytes[i]};
      std::memset(&msgs[i], 0, sizeof msgs[i]);
      msgs[i].msg_hdr.msg_iov = &iov[i];
      msgs[i].msg_hdr.msg_iovlen = 1;
      msgs[i].msg_hdr.msg_control = control[i];
      msgs[i].msg_hdr.msg_controllen = sizeof control[i];
    }
    // Blocks for the first, then takes what else is there.
    const int n = recvmmsg(fd, msgs, kBatch, MSG_WAITFORONE, nullptr);
    if (n <= 0) break;  // idle: the burst is over
    last = NowUs();
    if (first == 0) first = last;
    received += n;
    msghdr& m = msgs[n - 1].msg_hdr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c != nullptr; c = CMSG_NXTHDR(&m, c))
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL)
        std::memcpy(&drops, CMSG_DATA(c), sizeof drops);
  }
  close(fd);
  std::printf("bare received=%ld drops=%u rcvbuf=%d first_to_last_us=%lld\n", received, drops,
              rcvbuf, last - first);
  return 0;
}
