// The reader thread behind every real UDP endpoint: what it queues, in which order, with what
// origin, what it drops and counts, and that it goes cleanly. Loopback only.
#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/posix/DatagramReader.h"
#include "platform/posix/PosixNetwork.h"
#include "platform/system/SocketSettings.h"
#include "support/wait_for.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;
constexpr std::uint32_t kLoopbackBroadcast = 0x7FFFFFFFu;

bool ReadableNow(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

std::uint16_t LocalPort(int fd) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  return getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0 ? ntohs(sa.sin_port) : 0;
}

// A plain UDP socket on a free loopback port.
int BoundSocket() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(kLoopback);
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// An endpoint of net bound to a free port.
std::unique_ptr<PosixDatagramEndpoint> BoundEndpoint(PosixNetwork& net, std::uint16_t& port) {
  int probe = BoundSocket();
  port = LocalPort(probe);
  close(probe);
  auto endpoint = net.CreatePosixEndpoint();
  if (!endpoint || !endpoint->Bind(port)) return nullptr;
  return endpoint;
}

std::size_t EntriesIn(const char* dir) {
  std::size_t n = 0;
  if (DIR* d = opendir(dir)) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

class PosixReader : public ::testing::Test {
 protected:
  void TearDown() override { SocketSettings::Get() = SocketSettings{}; }
};

TEST_F(PosixReader, ABurstIsQueuedInArrivalOrderWithWhereEachCameFrom) {
  PosixNetwork net;
  std::uint16_t port = 0, senderPort = 0;
  auto receiver = BoundEndpoint(net, port);
  auto sender = BoundEndpoint(net, senderPort);
  ASSERT_TRUE(receiver && sender);
  // Two bursts, each across several of the queue's chunks, the second in chunks used again.
  constexpr std::uint32_t kCount = 2500;
  const int lo = static_cast<int>(if_nametoindex("lo"));
  // When the reader first took a datagram off the socket (for the benchmark's trace).
  EXPECT_EQ(receiver->ReaderFirstReadUs(), 0);
  auto nowUs = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const long long sentUs = nowUs();
  for (std::uint32_t first : {0u, kCount}) {
    for (std::uint32_t i = first; i < first + kCount; ++i)
      ASSERT_EQ(sender->SendTo(&i, 4, kLoopback, port), 4);
    ASSERT_TRUE(WaitFor([&] { return receiver->Queued() == kCount; }));
    EXPECT_TRUE(WaitFor([&] { return ReadableNow(receiver->NativeHandle()); }));
    for (std::uint32_t i = first; i < first + kCount; ++i) {
      std::uint32_t got = ~0u;
      DatagramInfo info;
      ASSERT_EQ(receiver->ReceiveFrom(&got, sizeof got, info), 4);
      ASSERT_EQ(got, i);
      ASSERT_EQ(info.sourceAddr, kLoopback);
      ASSERT_EQ(info.sourcePort, senderPort);
      ASSERT_EQ(info.localAddr, kLoopback);
      ASSERT_EQ(info.interfaceIndex, lo);
    }
  }
  const long long firstRead = receiver->ReaderFirstReadUs();
  EXPECT_GE(firstRead, sentUs);
  EXPECT_LE(firstRead, nowUs());
  EXPECT_GT(receiver->ReaderCpuUs(), 0);
  char buf[4];
  EXPECT_EQ(receiver->Receive(buf, sizeof buf), -1);
  EXPECT_FALSE(ReadableNow(receiver->NativeHandle())) << "the wake-up follows the queue";
  EXPECT_FALSE(receiver->HasWaiting());
  EXPECT_EQ(receiver->Lost(), 0u);

  // The next datagram wakes again.
  sender->SendTo("z", 1, kLoopback, port);
  ASSERT_TRUE(WaitFor([&] { return ReadableNow(receiver->NativeHandle()); }));
  EXPECT_TRUE(receiver->HasWaiting());
  EXPECT_EQ(receiver->Receive(buf, sizeof buf), 1);
  EXPECT_FALSE(receiver->HasWaiting());
}

// While a burst goes on the event loop sleeps: its wake-up comes when the burst has been quiet
// for a while, when a datagram has waited the longest hold, or at once when the queue is half
// full. Times are long here so that a stalled sender on a loaded machine does not look like
// the end of a burst.
TEST_F(PosixReader, TheWakeUpWaitsForTheEndOfABurstWithinTheHold) {
  struct Case {
    const char* what;
    std::chrono::milliseconds quiet, holdMax;
    std::size_t queueLimit;
    int datagrams;
    std::chrono::milliseconds spacing;
    bool wokenDuringBurst;
  };
  using std::chrono::milliseconds;
  const Case cases[] = {
      {"a burst within the hold", milliseconds(500), milliseconds(60000), 1024, 20, milliseconds(2),
       false},
      {"a burst longer than the hold", milliseconds(60000), milliseconds(50), 1024, 30,
       milliseconds(5), true},
      {"a half-full queue", milliseconds(60000), milliseconds(60000), 64, 40, milliseconds(0),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = BoundSocket();
    const int to = BoundSocket();
    ASSERT_GE(fd, 0);
    ASSERT_GE(to, 0);
    DatagramReader::Timing timing;
    timing.quiet = c.quiet;
    timing.holdMax = c.holdMax;
    auto reader = DatagramReader::Start(fd, c.queueLimit, timing);
    ASSERT_TRUE(reader);
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_addr.s_addr = htonl(kLoopback);
    dest.sin_port = htons(LocalPort(fd));
    bool woken = false;
    for (int i = 0; i < c.datagrams; ++i) {
      ASSERT_EQ(sendto(to, &i, sizeof i, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest), 4);
      std::this_thread::sleep_for(c.spacing);
      woken = woken || ReadableNow(reader->WakeHandle());
    }
    ASSERT_TRUE(WaitFor([&] { return reader->Queued() == static_cast<std::size_t>(c.datagrams); }));
    woken = woken || ReadableNow(reader->WakeHandle());
    EXPECT_EQ(woken, c.wokenDuringBurst);
    // Woken in the end, and the queue holds the whole burst in order.
    EXPECT_TRUE(WaitFor([&] { return ReadableNow(reader->WakeHandle()); }));
    DatagramInfo info;
    for (int i = 0; i < c.datagrams; ++i) {
      int got = -1;
      ASSERT_EQ(reader->Take(&got, sizeof got, info), 4);
      EXPECT_EQ(got, i);
    }
    EXPECT_FALSE(ReadableNow(reader->WakeHandle()));
    reader.reset();
    close(fd);
    close(to);
  }
}

// In a long burst the first wake-up waits for the long hold, every later one for the short
// one, so that the window shows new rows often; a burst after a pause starts with the long hold
// again. A consumer drains the queue at each wake-up, as the event loop does.
TEST_F(PosixReader, ALongBurstIsHeldLongOnlyAtItsStart) {
  using std::chrono::milliseconds;
  using Clock = std::chrono::steady_clock;
  const int fd = BoundSocket();
  const int to = BoundSocket();
  ASSERT_GE(fd, 0);
  ASSERT_GE(to, 0);
  DatagramReader::Timing timing;
  timing.quiet = milliseconds(150);
  timing.holdMax = milliseconds(300);
  timing.holdAgain = milliseconds(10);
  auto reader = DatagramReader::Start(fd, 1 << 16, timing);
  ASSERT_TRUE(reader);
  sockaddr_in dest{};
  dest.sin_family = AF_INET;
  dest.sin_addr.s_addr = htonl(kLoopback);
  dest.sin_port = htons(LocalPort(fd));
  // A burst of `length`, a datagram every 2 ms: the wake-ups the consumer saw, in ms from its
  // start.
  auto burst = [&](milliseconds length) {
    std::vector<long> wakes;
    const Clock::time_point start = Clock::now();
    int i = 0;
    while (Clock::now() - start < length) {
      sendto(to, &i, sizeof i, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
      ++i;
      std::this_thread::sleep_for(milliseconds(2));
      if (!ReadableNow(reader->WakeHandle())) continue;
      wakes.push_back(static_cast<long>(
          std::chrono::duration_cast<milliseconds>(Clock::now() - start).count()));
      int got = 0;
      DatagramInfo info;
      while (reader->Take(&got, sizeof got, info) >= 0) {
      }
    }
    return wakes;
  };
  for (milliseconds length : {milliseconds(650), milliseconds(400)}) {
    const std::vector<long> wakes = burst(length);
    ASSERT_FALSE(wakes.empty());
    EXPECT_GE(wakes.front(), 290) << "the long hold at the burst's start";
    // The short hold after it: some 30 wake-ups, at least a few even on a busy machine.
    EXPECT_GE(wakes.size(), 6u);
    // A pause longer than both holds ends the burst (its wake-up is drained by the next one).
    std::this_thread::sleep_for(milliseconds(200));
    int got = 0;
    DatagramInfo info;
    while (reader->Take(&got, sizeof got, info) >= 0) {
    }
  }
  reader.reset();
  close(fd);
  close(to);
}

TEST_F(PosixReader, EachDatagramKnowsTheAddressItWasSentTo) {
  PosixNetwork net;
  std::uint16_t port = 0, senderPort = 0;
  auto receiver = BoundEndpoint(net, port);
  auto sender = BoundEndpoint(net, senderPort);
  ASSERT_TRUE(receiver && sender);
  sender->SetBroadcast(true);
  for (std::uint32_t to : {kLoopback, kLoopbackBroadcast}) {
    SCOPED_TRACE(to);
    ASSERT_EQ(sender->SendTo("QKZ9", 4, to, port), 4);
    ASSERT_TRUE(WaitFor([&] { return receiver->Queued() == 1; }));
    char buf[4];
    DatagramInfo info;
    EXPECT_EQ(receiver->ReceiveFrom(buf, sizeof buf, info), 4);
    EXPECT_EQ(info.localAddr, to);
  }
}

TEST_F(PosixReader, AFullQueueCountsWhatItDropsAndKeepsTheOldest) {
  const int fd = BoundSocket();
  const int to = BoundSocket();
  ASSERT_GE(fd, 0);
  ASSERT_GE(to, 0);
  auto reader = DatagramReader::Start(fd, 8);
  ASSERT_TRUE(reader);
  sockaddr_in dest{};
  dest.sin_family = AF_INET;
  dest.sin_addr.s_addr = htonl(kLoopback);
  dest.sin_port = htons(LocalPort(fd));
  auto send = [&](std::uint32_t seq) {
    return sendto(to, &seq, sizeof seq, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
  };
  for (std::uint32_t i = 0; i < 20; ++i) ASSERT_EQ(send(i), 4);
  ASSERT_TRUE(WaitFor([&] { return reader->Queued() + reader->Overflowed() == 20; }));
  EXPECT_EQ(reader->Queued(), 8u);
  EXPECT_EQ(reader->Overflowed(), 12u);

  DatagramInfo info;
  std::uint32_t got = 0;
  for (std::uint32_t i = 0; i < 8; ++i) {
    ASSERT_EQ(reader->Take(&got, sizeof got, info), 4);
    EXPECT_EQ(got, i);
  }
  EXPECT_EQ(reader->Take(&got, sizeof got, info), -1);
  // Room again: new arrivals are queued.
  for (std::uint32_t i = 20; i < 23; ++i) ASSERT_EQ(send(i), 4);
  ASSERT_TRUE(WaitFor([&] { return reader->Queued() == 3; }));
  ASSERT_EQ(reader->Take(&got, sizeof got, info), 4);
  EXPECT_EQ(got, 20u);
  EXPECT_EQ(reader->Overflowed(), 12u);
  reader.reset();
  close(fd);
  close(to);
}

TEST_F(PosixReader, LongDatagramsAreCutAndEmptyOnesKept) {
  PosixNetwork net;
  std::uint16_t port = 0, senderPort = 0;
  auto receiver = BoundEndpoint(net, port);
  auto sender = BoundEndpoint(net, senderPort);
  ASSERT_TRUE(receiver && sender);
  std::vector<std::uint8_t> big(2048);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(sender->SendTo(big.data(), big.size(), kLoopback, port), 2048);
  ASSERT_EQ(sender->SendTo("", 0, kLoopback, port), 0);
  ASSERT_TRUE(WaitFor([&] { return receiver->Queued() == 2; }));
  std::vector<std::uint8_t> got(4096, 0xEE);
  ASSERT_EQ(receiver->Receive(got.data(), got.size()),
            static_cast<int>(DatagramReader::kKeptBytes));
  EXPECT_TRUE(std::equal(big.begin(), big.begin() + DatagramReader::kKeptBytes, got.begin()));
  EXPECT_EQ(got[DatagramReader::kKeptBytes], 0xEE) << "nothing written past what was kept";
  EXPECT_EQ(receiver->Receive(got.data(), got.size()), 0);
}

TEST_F(PosixReader, ReceiveBufferStaysWithinTheConfiguredLimit) {
  PosixNetwork net;
  for (std::uint32_t limit : {4608u, 65536u, 212992u}) {
    SCOPED_TRACE(limit);
    SocketSettings::Get().receiveBufferLimit = limit;
    auto endpoint = net.CreatePosixEndpoint();
    ASSERT_TRUE(endpoint);
    EXPECT_GT(endpoint->ReceiveBufferBytes(), 0);
    EXPECT_LE(endpoint->ReceiveBufferBytes(), static_cast<int>(limit));
  }
  // Without a limit: as much as asked for, or what the system permits everyone.
  SocketSettings::Get().receiveBufferLimit = 0;
  long rmemMax = 0;
  std::ifstream("/proc/sys/net/core/rmem_max") >> rmemMax;
  auto endpoint = net.CreatePosixEndpoint();
  ASSERT_TRUE(endpoint);
  EXPECT_GE(endpoint->ReceiveBufferBytes(), std::min<long>(8L << 20, 2 * rmemMax));
}

TEST_F(PosixReader, EndpointsMadeAndClosedOverAndOverLeaveNoThreadOrDescriptor) {
  PosixNetwork net;
  const std::size_t threads = EntriesIn("/proc/self/task");
  const std::size_t fds = EntriesIn("/proc/self/fd");
  for (int round = 0; round < 100; ++round) {
    std::uint16_t port = 0;
    auto endpoint = BoundEndpoint(net, port);
    ASSERT_TRUE(endpoint);
    ASSERT_EQ(endpoint->SendTo("x", 1, kLoopback, port), 1);
    ASSERT_TRUE(WaitFor([&] { return endpoint->Queued() == 1; }));
    // Half closed first, half left to the destructor, something waiting in each.
    if (round % 2 == 0) endpoint->Close();
  }
  EXPECT_EQ(EntriesIn("/proc/self/task"), threads);
  EXPECT_EQ(EntriesIn("/proc/self/fd"), fds);
}

TEST_F(PosixReader, ClosingDuringAFloodStopsTheReader) {
  PosixNetwork net;
  std::uint16_t port = 0;
  auto receiver = BoundEndpoint(net, port);
  ASSERT_TRUE(receiver);
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    const int fd = BoundSocket();
    sockaddr_in dest{};
    dest.sin_family = AF_INET;
    dest.sin_addr.s_addr = htonl(kLoopback);
    dest.sin_port = htons(port);
    const char reply[52] = {'Q', 'K', 'Z'};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop.load() && std::chrono::steady_clock::now() < end)
      sendto(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    close(fd);
  });
  EXPECT_TRUE(WaitFor([&] { return receiver->Queued() > 1000; }));
  receiver->Close();  // returns although datagrams keep coming
  EXPECT_EQ(receiver->NativeHandle(), -1);
  EXPECT_EQ(receiver->Queued(), 0u);
  stop.store(true);
  flood.join();
}

}  // namespace
