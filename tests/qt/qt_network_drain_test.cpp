// The real network on the Qt event loop: waiting datagrams are handed over one by one, many per
// wake-up, a slice at a time so that the loop's other work goes on. Loopback only.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include "platform/qt/QtDatagramNetwork.h"
#include "support/wait_for.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;

class QtDatagramNetworkDrain : public ::testing::Test {
 protected:
  void SetUp() override {
    receiver = network.CreateEndpoint();
    sender = network.CreateEndpoint();
    ASSERT_TRUE(receiver && sender);
    port = 47311;
    while (!receiver->Bind(port) && port < 47400) ++port;
  }
  void Send(int count) {
    for (int i = 0; i < count; ++i) ASSERT_EQ(sender->SendTo("x", 1, kLoopback, port), 1);
  }
  // All count datagrams are queued and the event loop has been told.
  bool Announced(std::size_t count) {
    return WaitFor([&] {
      pollfd p{receiver->NativeHandle(), POLLIN, 0};
      return receiver->Queued() == count && poll(&p, 1, 0) == 1;
    });
  }

  QtDatagramNetwork network;
  std::unique_ptr<DatagramEndpoint> receiver;
  std::unique_ptr<DatagramEndpoint> sender;
  std::uint16_t port = 0;
};

TEST_F(QtDatagramNetworkDrain, WaitingDatagramsAreReadInOneWakeUpAndCloseStopsTheReading) {
  int reads = 0;
  receiver->onReadable = [&] {
    char buf[8];
    if (receiver->Receive(buf, sizeof buf) >= 0) ++reads;
  };
  Send(5);
  ASSERT_TRUE(Announced(5));
  // One pass of the event loop: every waiting datagram is handled in it.
  QCoreApplication::processEvents();
  EXPECT_EQ(reads, 5);

  // A handler that closes the socket ends the reading although more is waiting.
  reads = 0;
  receiver->onReadable = [&] {
    char buf[8];
    receiver->Receive(buf, sizeof buf);
    ++reads;
    receiver->Close();
  };
  Send(3);
  ASSERT_TRUE(Announced(3));
  QCoreApplication::processEvents();
  EXPECT_EQ(reads, 1);
}

TEST_F(QtDatagramNetworkDrain, ASlowBurstLeavesTheLoopBetweenSlicesForTimers) {
  // Each datagram costs a millisecond: a burst of 60 takes many slices.
  int reads = 0;
  int readsWhenTimerFired = -1;
  receiver->onReadable = [&] {
    char buf[8];
    if (receiver->Receive(buf, sizeof buf) >= 0 && ++reads == 1)
      QTimer::singleShot(0, [&] { readsWhenTimerFired = reads; });
    usleep(1000);
  };
  Send(60);
  ASSERT_TRUE(Announced(60));
  for (int pass = 0; pass < 1000 && reads < 60; ++pass) QCoreApplication::processEvents();
  EXPECT_EQ(reads, 60);
  EXPECT_GE(readsWhenTimerFired, 1);
  EXPECT_LT(readsWhenTimerFired, 60) << "a timer due during the burst waited for all of it";
}

TEST_F(QtDatagramNetworkDrain, AHandlerThatReadsNothingIsToldOnceUntilItReads) {
  int calls = 0;
  bool read = false;
  receiver->onReadable = [&] {
    ++calls;
    if (read) {
      char buf[8];
      receiver->Receive(buf, sizeof buf);
    }
  };
  Send(2);
  ASSERT_TRUE(Announced(2));
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  // A read, here from outside the handler, asks to be told again.
  char buf[8];
  ASSERT_EQ(receiver->Receive(buf, sizeof buf), 1);
  read = true;
  for (int pass = 0; pass < 5 && receiver->Queued() > 0; ++pass) QCoreApplication::processEvents();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(receiver->Queued(), 0u);
}

}  // namespace
