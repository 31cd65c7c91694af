// A watch's discoveries: each ends the one before (its waiting replies read, its loss told) and
// starts the next on the open socket, keeping the list or emptying it.
#include "engine_fixture.h"

namespace enginetest {
namespace {

const BYTE kIp1[4] = {10, 0, 0, 5};
const BYTE kIp2[4] = {10, 0, 0, 6};

class EngineRediscover : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Refresh starts the first discovery, and Lab-1's reply puts one device on the list. Sent
    // datagrams and the diary are then cleared, so each test sees only what its own Rediscover
    // calls cause.
    ASSERT_TRUE(engine.Refresh());
    Arrive(Reply("Lab-1", kIp1, 1), kEth0);
    network.ClearSent();
    diary.Take();
  }
};

// Inject leaves a reply waiting unread on the open socket. Rediscover reads it before ending the
// old discovery, which is why "appeared Lab-2" comes before "ended lost 0". Because the list is
// kept, Lab-1's later reply counts as a repeat ("again").
TEST_F(EngineRediscover, KeepingTheListARepeatIsHeardAgainAndNothingWaitingIsLost) {
  // A reply taken in but not yet read when the next discovery starts counts for the one before.
  ASSERT_TRUE(network.Inject(settings.localPort, Reply("Lab-2", kIp2, 2)));
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Keep));
  EXPECT_EQ(diary.Take(),
            (std::vector<std::string>{"appeared Lab-2", "online 2", "ended lost 0", "started"}));
  ASSERT_EQ(network.Sent().size(), 1u) << "one request";
  // The only datagram sent is the discovery request, recognised by its command byte at index 3.
  EXPECT_EQ(network.Sent()[0].bytes[3], '9');
  EXPECT_TRUE(engine.Discovering());
  EXPECT_EQ(network.EndpointCount(), 1) << "the same socket";

  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"again Lab-1"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Lab-1", "Lab-2"}));
}

// Emptying puts "emptied" between the end of the old discovery and the start of the new one.
// Lab-1's reply then lists it afresh, and RecordCount shows that no record from before survives.
TEST_F(EngineRediscover, EmptyingTheListEveryDeviceIsListedAnew) {
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Empty));
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"ended lost 0", "emptied", "started"}));
  EXPECT_TRUE(engine.Devices().Listed().empty());
  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"appeared Lab-1", "online 2"}));
  EXPECT_EQ(engine.Devices().RecordCount(), 1u) << "the records of the round before are gone";
}

TEST_F(EngineRediscover, EachDiscoveryTellsItsOwnLoss) {
  // The three datagrams dropped at the port are counted against the first discovery only. The
  // second discovery reports 0, so each discovery's loss count starts fresh.
  ASSERT_TRUE(network.Drop(settings.localPort, 3));
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Keep));
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Keep));
  EXPECT_EQ(diary.Take(),
            (std::vector<std::string>{"ended lost 3", "started", "ended lost 0", "started"}));
}

TEST_F(EngineRediscover, AfterTheWindowClosedTheSocketIsMadeAgainAndNothingEndsTwice) {
  // Ten seconds close the window and the socket, which already logs "ended". The Rediscover that
  // follows therefore logs only "started", and it reopens the socket, sends a request and arms the
  // discovery timer.
  timers.Advance(engine, 10000);
  ASSERT_FALSE(engine.SocketOpen());
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"ended lost 0"}));
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Keep));
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"started"}));
  EXPECT_TRUE(engine.SocketOpen());
  EXPECT_EQ(network.Sent().size(), 1u);
  EXPECT_TRUE(timers.Running(EngineTimer::Discovery));

  // The port taken in between: told, nothing sent, no window.
  timers.Advance(engine, 5000);
  diary.Take();
  network.ClearSent();
  // With the local port taken, Rediscover returns false after logging "started" and the open
  // failure. It sends nothing and leaves no discovery or timer running.
  network.SetPortTaken(settings.localPort);
  EXPECT_FALSE(engine.Rediscover(DeviceEngine::ListHandling::Keep));
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"started", "Socket port '4000' Open fail ！"}));
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_FALSE(engine.Discovering());
  EXPECT_FALSE(timers.Running(EngineTimer::Discovery));
}

TEST_F(EngineRediscover, ChangesSentBeforeAreCheckedWhenTheNextDiscoveryEnds) {
  ExpectedChange change;
  change.kind = ChangeKind::Reset;
  // The expected change names Lab-1 by its MAC address, taken from bytes 12 to 17 of its reply.
  std::memcpy(change.before.mac, Reply("Lab-1", kIp1, 1).data() + 12, 6);
  engine.ExpectChange(change);
  // The discovery ended here was open before the change was expected, so nothing is checked. Only
  // the end of the next discovery, after Lab-1 answered, yields a Verified result.
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Empty));
  EXPECT_TRUE(diary.checked.empty()) << "not checked against the discovery before";
  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  ASSERT_TRUE(engine.Rediscover(DeviceEngine::ListHandling::Empty));
  ASSERT_EQ(diary.checked.size(), 1u);
  EXPECT_EQ(diary.checked[0].result, ChangeResult::Verified);
}

}  // namespace
}  // namespace enginetest
