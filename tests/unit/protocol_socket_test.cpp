/*
 * Tests CSocket and CListSocket over MemoryNetwork, which the fixture installs as
 * PlatformServices::network. Inject queues a datagram for a bound port, and Deliver then runs the
 * readiness handlers; in these tests its result equals the number of OnReceive calls made. Sent
 * records each accepted send, Drop adds lost datagrams to a port, and IsBound and EndpointCount
 * show what endpoints still exist. The tests cover opening and closing, reads cut to the buffer,
 * closing or reopening from inside OnReceive, sender details, lost counts, and how CListSocket
 * hands replies to a DeviceReplyTarget in batches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/CListSocket.h"
#include "platform/afx/CSocket.h"
#include "platform/system/Services.h"
#include "platform/system/SocketSettings.h"
#include "platform/testing/MemoryNetwork.h"

namespace {

// Every event bit, so tests that do not care about the event mask still get read readiness.
constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

class SocketOnMemoryNetwork : public ::testing::Test {
 protected:
  // SocketSettings is global state, so it is reset both before and after each test to keep tests
  // independent.
  void SetUp() override { SocketSettings::Get() = SocketSettings{}; }
  void TearDown() override { SocketSettings::Get() = SocketSettings{}; }
  MemoryNetwork net;
  // Points PlatformServices::network at this fixture's MemoryNetwork, so every CSocket created in
  // a test uses it.
  ScopedServices services{&PlatformServices::network, &net};
};

// Reads one datagram per readiness call into a small buffer; optionally closes itself.
class ReadingSocket final : public CSocket {
 public:
  // Each call reads one datagram into 8 bytes and records the result even when it is 0 or
  // negative; text is kept only for positive reads.
  void OnReceive(int) override {
    char buf[8] = {};
    int n = Receive(buf, static_cast<int>(sizeof buf));
    reads.push_back(n);
    if (n > 0) texts.emplace_back(buf, static_cast<std::size_t>(n));
    if (closeOnReceive) Close();
    if (churnOnReceive) {
      // Close, reopen and close again while the first endpoint's call is still running.
      Close();
      // Rebinds port 4000 to a new endpoint and closes it, all while the endpoint that made this
      // call is still inside it.
      Create(4000, SOCK_DGRAM, FD_READ, nullptr);
      Close();
    }
  }
  std::vector<int> reads;
  std::vector<std::string> texts;
  bool closeOnReceive = false;
  bool churnOnReceive = false;
};

TEST_F(SocketOnMemoryNetwork, CreateBindsThePortAndATakenPortFails) {
  CSocket a;
  ASSERT_TRUE(a.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  EXPECT_TRUE(net.IsBound(4000));
  // A second Create on an open socket fails and leaves the existing endpoint open.
  EXPECT_FALSE(a.Create(4000, SOCK_DGRAM, kAllEvents, nullptr)) << "already open";
  EXPECT_TRUE(a.IsOpen());

  CSocket b;
  EXPECT_FALSE(b.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  EXPECT_FALSE(b.IsOpen());

  // Marks the port as held by something outside this socket layer, so binding it fails.
  net.SetPortTaken(4001);
  EXPECT_FALSE(b.Create(4001, SOCK_DGRAM, kAllEvents, nullptr));
  EXPECT_FALSE(b.Create(4002, SOCK_STREAM, kAllEvents, nullptr)) << "datagram sockets only";
  EXPECT_FALSE(b.Create(4002, SOCK_DGRAM, kAllEvents, "10.0.0.1")) << "no single-address bind";
  // None of the failed Create calls left an endpoint behind, so only a's remains.
  EXPECT_EQ(net.EndpointCount(), 1);

  // With no network service installed, Create fails.
  ScopedServices noNetwork(&PlatformServices::network, nullptr);
  EXPECT_FALSE(b.Create(4003, SOCK_DGRAM, kAllEvents, nullptr));
}

TEST_F(SocketOnMemoryNetwork, NullOrEmptyHostSendsToTheLimitedBroadcastAddress) {
  CSocket s;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  const char data[3] = {'a', 'b', 'c'};
  // A null host means 0xFFFFFFFF, and sending there fails until SO_BROADCAST is set.
  EXPECT_EQ(s.SendTo(data, 3, 36, nullptr), SOCKET_ERROR) << "broadcast needs SO_BROADCAST";
  int on = 1;
  ASSERT_TRUE(s.SetSockOpt(SO_BROADCAST, &on, static_cast<int>(sizeof on)));
  EXPECT_EQ(s.SendTo(data, 3, 36, nullptr), 3);
  EXPECT_EQ(s.SendTo(data, 3, 3636, ""), 3);
  EXPECT_EQ(s.SendTo(data, 2, 99, "127.0.0.1"), 2);
  // Only numeric dotted addresses are accepted: an octet of 256 and a host name both fail, and
  // failed sends are not recorded, leaving three entries in Sent.
  EXPECT_EQ(s.SendTo(data, 3, 99, "127.0.0.256"), SOCKET_ERROR);
  EXPECT_EQ(s.SendTo(data, 3, 99, "localhost"), SOCKET_ERROR);

  ASSERT_EQ(net.Sent().size(), 3u);
  EXPECT_EQ(net.Sent()[0].addr, 0xFFFFFFFFu);
  EXPECT_EQ(net.Sent()[0].port, 36);
  // The source port is the port the socket was created with.
  EXPECT_EQ(net.Sent()[0].sourcePort, 4000);
  EXPECT_EQ(net.Sent()[1].addr, 0xFFFFFFFFu);
  EXPECT_EQ(net.Sent()[1].port, 3636);
  EXPECT_EQ(net.Sent()[2].addr, 0x7F000001u);
  EXPECT_EQ(net.Sent()[2].bytes, (std::vector<std::uint8_t>{'a', 'b'}));
}

TEST_F(SocketOnMemoryNetwork, ClosedSocketSendsNothingAndClosingTwiceIsHarmless) {
  CSocket s;
  const char data[4] = {};
  char buf[4];
  int on = 1;
  // Before Create, sends and reads return SOCKET_ERROR and setting an option fails.
  EXPECT_EQ(s.SendTo(data, 4, 36, nullptr), SOCKET_ERROR) << "never created";
  EXPECT_EQ(s.Receive(buf, 4), SOCKET_ERROR);
  EXPECT_FALSE(s.SetSockOpt(SO_BROADCAST, &on, static_cast<int>(sizeof on)));
  s.Close();
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  s.Close();
  // Closing twice does nothing more, and after Close the port is unbound and sends fail.
  s.Close();
  EXPECT_FALSE(net.IsBound(4000));
  EXPECT_EQ(s.SendTo(data, 4, 36, nullptr), SOCKET_ERROR);
  EXPECT_TRUE(net.Sent().empty());
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr)) << "the port is free again";
}

TEST_F(SocketOnMemoryNetwork, EachWaitingDatagramIsReportedAndReadOnce) {
  ReadingSocket s;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  net.Inject(4000, std::vector<std::uint8_t>{'h', 'i'});
  net.Inject(4000, std::vector<std::uint8_t>{});
  // The 100-byte datagram is cut to 8 bytes and the rest is discarded rather than queued, so
  // nothing is left waiting afterwards; the empty datagram is still reported, as a 0-byte read.
  net.Inject(4000, std::vector<std::uint8_t>(100, 'x'));  // longer than the reader's buffer
  EXPECT_EQ(net.Deliver(), 3);
  EXPECT_EQ(s.reads, (std::vector<int>{2, 0, 8}));
  EXPECT_EQ(s.texts, (std::vector<std::string>{"hi", "xxxxxxxx"}));
  EXPECT_EQ(net.Waiting(4000), 0u);
}

TEST_F(SocketOnMemoryNetwork, NoReadinessWithoutFdRead) {
  ReadingSocket s;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, FD_WRITE, nullptr));
  net.Inject(4000, std::vector<std::uint8_t>{1});
  // With FD_WRITE only, an injected datagram never reaches OnReceive.
  net.Deliver();
  EXPECT_TRUE(s.reads.empty());
}

TEST_F(SocketOnMemoryNetwork, ClosingFromInsideOnReceiveStopsReadingSafely) {
  ReadingSocket s;
  s.closeOnReceive = true;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  net.Inject(4000, std::vector<std::uint8_t>{'1'});
  net.Inject(4000, std::vector<std::uint8_t>{'2'});
  // Closing in the first OnReceive stops delivery, so '2' is never read and is gone with the
  // closed endpoint.
  net.Deliver();
  EXPECT_EQ(s.texts, (std::vector<std::string>{"1"}));
  EXPECT_FALSE(s.IsOpen());
  // With the port unbound, Inject returns false.
  EXPECT_FALSE(net.Inject(4000, std::vector<std::uint8_t>{'3'})) << "nobody bound any more";

  s.closeOnReceive = false;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  net.Inject(4000, std::vector<std::uint8_t>{'4'});
  net.Deliver();
  EXPECT_EQ(s.texts, (std::vector<std::string>{"1", "4"}));
}

TEST_F(SocketOnMemoryNetwork, ReopeningAndClosingInsideOnReceiveKeepsTheCallingEndpointAlive) {
  ReadingSocket s;
  s.churnOnReceive = true;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  net.Inject(4000, std::vector<std::uint8_t>{'1'});
  // The churn leaves the socket closed and the port unbound, yet the endpoint running the call
  // must stay valid until the call returns.
  net.Deliver();
  EXPECT_EQ(s.texts, (std::vector<std::string>{"1"}));
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(net.IsBound(4000));
  s.churnOnReceive = false;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  // The endpoints retired during the call have been freed, so only the new one remains.
  EXPECT_EQ(net.EndpointCount(), 1) << "what was retired is gone once outside the call";
}

TEST_F(SocketOnMemoryNetwork, ReceiveFromTellsWhereTheDatagramCameFrom) {
  CSocket s;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  // The fields are sourceAddr, sourcePort, localAddr and interfaceIndex, and each must come back
  // unchanged.
  const DatagramInfo sent{0x0A4D0102u, 36, 0xFFFFFFFFu, 3};
  net.Inject(4000, std::vector<std::uint8_t>{1, 2, 3}, sent);
  DatagramInfo info;
  char buf[8];
  ASSERT_EQ(s.ReceiveFrom(buf, sizeof buf, info), 3);
  EXPECT_EQ(info.sourceAddr, sent.sourceAddr);
  EXPECT_EQ(info.sourcePort, sent.sourcePort);
  EXPECT_EQ(info.localAddr, sent.localAddr);
  EXPECT_EQ(info.interfaceIndex, sent.interfaceIndex);
  // With nothing waiting, ReceiveFrom fails and zeroes info rather than leaving the last sender's
  // details in it.
  EXPECT_EQ(s.ReceiveFrom(buf, sizeof buf, info), SOCKET_ERROR);
  EXPECT_EQ(info.sourceAddr, 0u) << "nothing read, nothing told";
  EXPECT_EQ(info.interfaceIndex, 0);
}

TEST_F(SocketOnMemoryNetwork, LostCountAddsUpOverReopenedSocketsUntilReset) {
  CSocket s;
  EXPECT_EQ(s.GetLostCount(), 0u);
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  // Drop adds datagrams lost on the port to the socket's count.
  ASSERT_TRUE(net.Drop(4000, 3));
  EXPECT_EQ(s.GetLostCount(), 3u);
  s.Close();
  EXPECT_EQ(s.GetLostCount(), 3u) << "kept after closing";
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  ASSERT_TRUE(net.Drop(4000, 2));
  // The count adds up across a Close and a new Create: 3 + 2 = 5.
  EXPECT_EQ(s.GetLostCount(), 5u);
  s.ResetLostCount();
  EXPECT_EQ(s.GetLostCount(), 0u);
  ASSERT_TRUE(net.Drop(4000, 1));
  s.Close();
  // After the reset only the one later drop counts, and closing keeps it.
  EXPECT_EQ(s.GetLostCount(), 1u) << "only what came after the reset";
}

TEST_F(SocketOnMemoryNetwork, ReadWaitingReportsWhatIsQueuedUntilClosed) {
  ReadingSocket s;
  ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  EXPECT_FALSE(s.HasWaitingDatagram());
  for (char c : {'1', '2', '3'}) net.Inject(4000, std::vector<std::uint8_t>{std::uint8_t(c)});
  EXPECT_TRUE(s.HasWaitingDatagram());
  // ReadWaiting(max) calls OnReceive while datagrams wait, at most max times, and returns the
  // number of calls: with three waiting, 2 and then the remaining 1.
  EXPECT_EQ(s.ReadWaiting(2), 2);
  EXPECT_EQ(s.ReadWaiting(10), 1);
  EXPECT_EQ(s.texts, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(s.HasWaitingDatagram());
  EXPECT_EQ(s.ReadWaiting(10), 0);

  s.closeOnReceive = true;
  net.Inject(4000, std::vector<std::uint8_t>{'4'});
  net.Inject(4000, std::vector<std::uint8_t>{'5'});
  // With two waiting, the first OnReceive closes the socket, so only 1 call is made and the second
  // datagram is no longer waiting.
  EXPECT_EQ(s.ReadWaiting(10), 1);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.HasWaitingDatagram());

  ReadingSocket deaf;
  ASSERT_TRUE(deaf.Create(4000, SOCK_DGRAM, FD_WRITE, nullptr));
  net.Inject(4000, std::vector<std::uint8_t>{'6'});
  // A socket without FD_READ gets no calls from ReadWaiting even with a datagram waiting.
  EXPECT_EQ(deaf.ReadWaiting(10), 0) << "no readiness without FD_READ";
  EXPECT_TRUE(deaf.reads.empty());
}

TEST_F(SocketOnMemoryNetwork, DestroyingTheSocketFreesThePort) {
  {
    // Destroying the socket without Close must still unbind the port and remove its endpoint.
    CSocket s;
    ASSERT_TRUE(s.Create(4000, SOCK_DGRAM, kAllEvents, nullptr));
  }
  EXPECT_FALSE(net.IsBound(4000));
  EXPECT_EQ(net.EndpointCount(), 0);
}

// The discovery socket on its own: the replies that wait are read together and reach their
// target in one call, each that brought bytes as a zeroed 52-byte buffer, in the order they
// arrived; then the count so far, once; an empty read reaches nobody.
class RecordingTarget final : public DeviceReplyTarget {
 public:
  // Records each batch's size and a full DEVICE_PACKET_SIZE copy of every reply, and returns how
  // many replies are new, meaning those not starting with 'R'.
  int AddDeviceRows(const DeviceReply* replies, int count) override {
    batches.push_back(count);
    int added = 0;
    for (int i = 0; i < count; ++i) {
      rows.emplace_back(replies[i].bytes, replies[i].bytes + DEVICE_PACKET_SIZE);
      // A reply starting with 'R' repeats one listed already.
      if (replies[i].bytes[0] != 'R') ++added;
    }
    return added;
  }
  void ShowOnlineCount(std::int32_t count) override { counts.push_back(count); }
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<int> batches;
  std::vector<std::int32_t> counts;
};

TEST_F(SocketOnMemoryNetwork, ListSocketHandsTheWaitingRepliesToItsTargetTogetherAndCountsThem) {
  RecordingTarget view;
  CListSocket s(view);
  ASSERT_TRUE(s.Create(4000));
  net.Inject(4000, std::vector<std::uint8_t>{'Q', 'K', 'Z'});
  net.Inject(4000, std::vector<std::uint8_t>{});
  net.Inject(4000, std::vector<std::uint8_t>(60, 0xAB));  // longer than a reply: cut to 52
  // Three datagrams wait: 'QKZ' is padded with zeros to 52 bytes, the empty one is skipped, and
  // the 60-byte one is cut to 52, giving one batch of 2 and a count of 2.
  net.Deliver();

  std::vector<std::uint8_t> shortReply(DEVICE_PACKET_SIZE, 0);
  shortReply[0] = 'Q';
  shortReply[1] = 'K';
  shortReply[2] = 'Z';
  EXPECT_EQ(view.rows, (std::vector<std::vector<std::uint8_t>>{
                           shortReply, std::vector<std::uint8_t>(DEVICE_PACKET_SIZE, 0xAB)}));
  EXPECT_EQ(view.batches, std::vector<int>{2});
  EXPECT_EQ(view.counts, std::vector<std::int32_t>{2});
  EXPECT_EQ(s.m_nOnlineCount, 2);
  EXPECT_EQ(s.m_bReplySeen, 1);

  // Repeats are not counted, and a read of repeats only tells no count.
  s.m_bReplySeen = 0;
  // A read of only one repeat gives a batch of 1 that adds nothing, so ShowOnlineCount is not
  // called; the next read adds one new reply, so the count becomes 2 + 1 = 3.
  net.Inject(4000, std::vector<std::uint8_t>{'R', '1'});
  net.Deliver();
  net.Inject(4000, std::vector<std::uint8_t>{'R', '2'});
  net.Inject(4000, std::vector<std::uint8_t>{'N'});
  net.Deliver();
  EXPECT_EQ(view.batches, (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(view.counts, (std::vector<std::int32_t>{2, 3}));
  // m_bReplySeen is back to 1 after the reset to 0.
  EXPECT_EQ(s.m_bReplySeen, 1);
}

TEST_F(SocketOnMemoryNetwork, ListSocketReadsAtMostABatchAtATime) {
  RecordingTarget view;
  CListSocket s(view);
  ASSERT_TRUE(s.Create(4000));
  // Enough replies for two full batches and 3 more, all waiting before Deliver.
  const int waiting = 2 * CListSocket::kBatchMax + 3;
  for (int i = 0; i < waiting; ++i)
    net.Inject(4000, std::vector<std::uint8_t>{'Q', static_cast<std::uint8_t>(i)});
  EXPECT_EQ(net.Deliver(), 3);
  // Each read takes at most kBatchMax replies, so Deliver makes three calls; the counts add up
  // across batches, and the rows keep arrival order, as the second byte of each row shows.
  EXPECT_EQ(view.batches, (std::vector<int>{CListSocket::kBatchMax, CListSocket::kBatchMax, 3}));
  EXPECT_EQ(view.counts, (std::vector<std::int32_t>{CListSocket::kBatchMax,
                                                    2 * CListSocket::kBatchMax, waiting}));
  ASSERT_EQ(view.rows.size(), static_cast<std::size_t>(waiting));
  for (int i = 0; i < waiting; ++i)
    EXPECT_EQ(view.rows[static_cast<std::size_t>(i)][1], static_cast<std::uint8_t>(i)) << i;
}

}  // namespace
