// lanorix_probe: one discovery the way the program does it (PosixNetwork, the datagram
// socket, the same request), without any window: sends the request, prints every reply for a while,
// exits. It broadcasts to 255.255.255.255 by default, so it runs only inside a test's own network
// namespace: --in-test-namespace says so, and without it the default broadcast is refused.
#include <arpa/inet.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/PosixNetwork.h"
#include "platform/system/DatagramSocket.h"
#include "platform/system/Services.h"
#include "protocol/AddressText.h"
#include "protocol/DevicePacket.h"
#include "protocol/ProtocolPorts.h"

namespace {

const char kHelp[] =
    "usage: lanorix_probe [--broadcast ADDR] [--device-port N] [--local-port N] [--wait MS]\n"
    "                     [--in-test-namespace]\n"
    "Sends one discovery request and prints each reply: ip mac model version name.\n"
    "The default broadcast 255.255.255.255 needs --in-test-namespace.\n";

// Reads the monotonic clock, so a change of the wall clock can neither stretch nor cut the wait;
// for example 2 s and 500,000,000 ns give 2 × 1000 + 500 = 2500 ms.
std::uint64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
         static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// Defaults used when no option overrides them; main later refuses a broadcast address of
// 0xFFFFFFFF unless --in-test-namespace was given.
struct Settings {
  std::uint32_t broadcastAddress = LIMITED_BROADCAST;
  std::uint16_t devicePort = DEVICE_PORT;
  std::uint16_t localPort = TOOL_PORT;
};

class ProbeSocket final {
 public:
  // The callback captures this, so it always calls back into the object that built it.
  ProbeSocket() {
    socket.onReceive = [this] { OnReceive(); };
  }
  void OnReceive() {
    // The buffer is zeroed and always parsed at its full DEVICE_PACKET_SIZE, so bytes a shorter
    // reply did not fill read as zero.
    BYTE reply[DEVICE_PACKET_SIZE] = {};
    DatagramInfo where;
    int n = socket.ReceiveFrom(reply, sizeof reply, where);
    // An empty read or an error is neither counted nor printed.
    if (n <= 0) return;
    ++replies;
    DEVICE_PACKET p = DEVICE_PACKET::Read(reply, sizeof reply);
    std::string name(p.Name());
    std::printf("reply %s %s %u %s %s\n", IPAddressText(p.ip).c_str(),
                MACAddressText(p.mac).c_str(), unsigned{p.model},
                VersionText(p.versionMajor, p.versionMinor).c_str(), name.c_str());
    std::fflush(stdout);
  }
  int replies = 0;
  DatagramSocket socket;
};

// Accepts only a whole decimal number from 1 to 65535: "80x" fails because end stops at 'x', and
// "0" fails on the range; out is left untouched on failure.
bool ParsePort(const char* text, std::uint16_t& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 65535) return false;
  out = static_cast<std::uint16_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  long waitMs = 3000;
  bool inNamespace = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Every option except --help and --in-test-namespace takes the next argument as its value;
    // such an option given last finds v null and is rejected.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true;
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--in-test-namespace") {
      inNamespace = true;
      continue;
    } else if (v == nullptr) {
      ok = false;
    } else if (a == "--broadcast") {
      in_addr addr;
      ok = inet_pton(AF_INET, v, &addr) == 1;
      // ntohl puts the address in host order, the same order as the 0xFFFFFFFF comparison below.
      settings.broadcastAddress = ntohl(addr.s_addr);
    } else if (a == "--device-port") {
      ok = ParsePort(v, settings.devicePort);
    } else if (a == "--local-port") {
      ok = ParsePort(v, settings.localPort);
    } else if (a == "--wait") {
      char* end = nullptr;
      waitMs = std::strtol(v, &end, 10);
      // The wait must be a whole number from 0 to 600000 ms, that is at most ten minutes.
      ok = end != v && *end == '\0' && waitMs >= 0 && waitMs <= 600000;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "lanorix_probe: bad option %s\n%s", a.c_str(), kHelp);
      return 2;
    }
    // Skips the value just consumed, so it is not read as an option.
    ++i;
  }
  if (settings.broadcastAddress == 0xFFFFFFFFu && !inNamespace) {
    std::fprintf(stderr,
                 "lanorix_probe: refusing to broadcast to 255.255.255.255 outside a test "
                 "namespace (give --in-test-namespace, or --broadcast 127.255.255.255)\n");
    return 2;
  }

  PosixNetwork network;
  PlatformServices real;
  real.network = &network;
  // The real network is installed before the socket is opened, so the socket works through
  // PosixNetwork for as long as services lives.
  ScopedServices services(real);
  ProbeSocket socket;
  if (!socket.socket.Open(settings.localPort)) {
    std::fprintf(stderr, "lanorix_probe: port %u cannot be opened\n", settings.localPort);
    return 1;
  }
  // Broadcast is turned on before the send, since the request usually goes to a broadcast address.
  socket.socket.SetBroadcast(true);
  BYTE request[DEVICE_PACKET_SIZE] = {};
  MakeDiscoveryRequest().Write(request);
  // A failed send is only reported; the probe still listens for the whole wait and exits 0.
  if (socket.socket.SendTo(request, sizeof request, settings.broadcastAddress,
                           settings.devicePort) < 0)
    std::fprintf(stderr, "lanorix_probe: the request could not be sent\n");
  const std::uint64_t end = NowMs() + static_cast<std::uint64_t>(waitMs);
  for (std::uint64_t now = NowMs(); now < end; now = NowMs())
    network.Dispatch(static_cast<int>(end - now));
  socket.socket.Close();
  // The count is printed and the exit status is 0 even when no reply came, so callers judge
  // success by this line.
  std::printf("replies %d\n", socket.replies);
  return 0;
}
