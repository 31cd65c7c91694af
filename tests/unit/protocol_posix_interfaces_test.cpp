// The interface list and sends out of one interface, with the real sockets, on loopback only.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/posix/PosixInterfaces.h"
#include "platform/posix/PosixNetwork.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;

// A port free right now on all interfaces.
std::uint16_t FreePort() {
  // Binding to port 0 lets the system choose a port, getsockname reads it back, and the socket is
  // then closed. The function returns 0 if any step fails.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  socklen_t len = sizeof sa;
  std::uint16_t port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
    port = ntohs(sa.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

const NetworkInterface* Find(const std::vector<NetworkInterface>& list, std::uint32_t address) {
  // Returns the first interface carrying the address, or null when none does.
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const NetworkInterface& i) { return i.address == address; });
  return it != list.end() ? &*it : nullptr;
}

TEST(PosixInterfaces, LoopbackIsListedWithItsIndexNetworkAndState) {
  const std::vector<NetworkInterface> list = ListPosixInterfaces();
  const NetworkInterface* lo = Find(list, kLoopback);
  ASSERT_NE(lo, nullptr);
  // The reported index must match the system's own lookup by name, and loopback must be a /8.
  EXPECT_EQ(lo->index, static_cast<int>(if_nametoindex(lo->name.c_str())));
  EXPECT_EQ(lo->prefixLength, 8);
  EXPECT_TRUE(lo->loopback);
  EXPECT_TRUE(lo->up);
  PosixNetwork network;
  EXPECT_EQ(network.Interfaces().size(), list.size());
  for (const NetworkInterface& i : list) {
    EXPECT_GT(i.index, 0) << i.name;
    // Address labels that contain a colon must not appear as interfaces of their own.
    EXPECT_EQ(i.name.find(':'), std::string::npos) << "a label is not an interface";
    EXPECT_GE(i.prefixLength, 0);
    EXPECT_LE(i.prefixLength, 32);
  }
}

TEST(PosixInterfaces, SendOnInterfaceGoesOutOfThatInterfaceAndNoneThatIsNotThere) {
  const std::vector<NetworkInterface> list = ListPosixInterfaces();
  const NetworkInterface* lo = Find(list, kLoopback);
  ASSERT_NE(lo, nullptr);
  int missing = 1;
  // This index is 1000 above every listed index, so no interface has it.
  for (const NetworkInterface& i : list) missing = std::max(missing, i.index + 1000);

  const std::uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  PosixNetwork network;
  auto receiver = network.CreatePosixEndpoint();
  ASSERT_TRUE(receiver->Bind(port));
  std::vector<std::string> got;
  std::vector<DatagramInfo> where;
  receiver->onReadable = [&] {
    char buf[16] = {};
    DatagramInfo info;
    const int n = receiver->ReceiveFrom(buf, sizeof buf, info);
    if (n < 0) return;
    got.emplace_back(buf, static_cast<std::size_t>(n));
    where.push_back(info);
  };
  auto sender = network.CreatePosixEndpoint();
  // Sending on an index that is not present, or on index 0, returns -1.
  EXPECT_EQ(sender->SendOnInterface("QKZ=", 4, kLoopback, port, missing), -1);
  EXPECT_EQ(sender->SendOnInterface("QKZ=", 4, kLoopback, port, 0), -1);
  ASSERT_EQ(sender->SendOnInterface("QKZ?", 4, kLoopback, port, lo->index), 4);
  // Dispatch is called up to 100 times, stopping as soon as a datagram has arrived.
  for (int i = 0; i < 100 && got.empty(); ++i) network.Dispatch(100);
  // What was refused never came: the first datagram to arrive is the one sent after it.
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "QKZ?");
  // The receiver reports the interface the datagram came in on and its source address.
  EXPECT_EQ(where.front().interfaceIndex, lo->index);
  EXPECT_EQ(where.front().sourceAddr, kLoopback);
  sender->Close();
  // Once the sender is closed, a send that worked before returns -1.
  EXPECT_EQ(sender->SendOnInterface("QKZ?", 4, kLoopback, port, lo->index), -1);
}

}  // namespace
