// The floor of the real path: what taking one discovery's replies off the network must cost
// at least. Sends one discovery request, then receives each reply with recv into a zeroed
// 52-byte buffer and makes its row (the six texts) with the program's own code; nothing else.
// Prints the processor time that took (user + system, all of it spent between the request
// and the last reply: blocked time costs none).
//
// usage: lanorix_bench_floor --device ADDR [--device-port N] --count N [--idle-ms MS]
//                            [--receive-buffer BYTES]
// Output, one line: floor received=<n> cpu_us=<us> per_reply_us=<us> text_bytes=<n>
// It stops after --count replies, or when none came for --idle-ms (default 2000).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "devices/CDeviceRecord.h"
#include "protocol/DevicePacket.h"

namespace {

struct Options {
  std::string device;
  long devicePort = 36;
  long count = 0;
  long idleMs = 2000;
  long receiveBuffer = 8 * 1024 * 1024;  // what the program asks for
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
      ok = ParseLong(v, 1, 0x7FFFFFFF, o.receiveBuffer);
    else
      ok = false;
    if (!ok) return false;
  }
  return (argc % 2) == 1 && !o.device.empty() && o.count > 0;
}

long long CpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000 +
         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: lanorix_bench_floor --device ADDR [--device-port N] --count N "
                 "[--idle-ms MS] [--receive-buffer BYTES]\n");
    return 2;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(o.devicePort));
  if (inet_pton(AF_INET, o.device.c_str(), &to.sin_addr) != 1) {
    std::fprintf(stderr, "lanorix_bench_floor: not an IPv4 address: %s\n", o.device.c_str());
    return 2;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror("lanorix_bench_floor: socket");
    return 1;
  }
  // The same buffer as the program's, so that both lose the same (none, at best).
  const int buffer = static_cast<int>(o.receiveBuffer);
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  timeval idle{o.idleMs / 1000, (o.idleMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);

  BYTE request[DEVICE_PACKET_SIZE] = {};
  MakeDiscoveryRequest().Write(request);
  const long long start = CpuMicros();
  if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
      static_cast<ssize_t>(sizeof request)) {
    std::perror("lanorix_bench_floor: sendto");
    return 1;
  }
  long received = 0;
  std::size_t textBytes = 0;
  while (received < o.count) {
    BYTE reply[DEVICE_PACKET_SIZE] = {};
    if (recv(fd, reply, sizeof reply, 0) < 0) break;  // idle: the burst is over
    const std::unique_ptr<CDeviceRecord> row = CDeviceRecord::FromReply(reply);
    textBytes += row->Text().size();
    ++received;
  }
  const long long cpu = CpuMicros() - start;
  close(fd);
  std::printf("floor received=%ld cpu_us=%lld per_reply_us=%.3f text_bytes=%zu\n", received, cpu,
              received > 0 ? static_cast<double>(cpu) / static_cast<double>(received) : 0.0,
              textBytes);
  return 0;
}
