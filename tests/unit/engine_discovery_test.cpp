// The engine's discovery without a window: requests, one record per device whatever interface
// heard it, the discovery window, the loss count, a taken port.
#include "devices/DeviceHints.h"
#include "engine_fixture.h"

namespace enginetest {
namespace {

const BYTE kIp1[4] = {10, 0, 0, 5};
const BYTE kIp2[4] = {10, 1, 0, 6};

// Adds nothing to the fixture, so each test starts with a fresh engine, network, timers and diary.
class EngineDiscovery : public EngineFixture {};

TEST_F(EngineDiscovery, ADiscoveryListsEachDeviceOnceWhicheverInterfacesHeardIt) {
  // Refresh empties the list before it starts, so the diary reads "emptied" then "started", and
  // exactly one request goes to the limited broadcast address on the device port.
  ASSERT_TRUE(engine.Refresh());
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"emptied", "started"}));
  ASSERT_EQ(network.Sent().size(), 1u);
  EXPECT_EQ(network.Sent()[0].addr, LIMITED_BROADCAST);
  EXPECT_EQ(network.Sent()[0].port, DEVICE_PORT);
  // The expected request is DEVICE_PACKET_SIZE bytes, all zero except the first four.
  std::vector<std::uint8_t> request(DEVICE_PACKET_SIZE, 0);
  std::memcpy(request.data(), "QKZ9", 4);
  EXPECT_EQ(network.Sent()[0].bytes, request);
  EXPECT_TRUE(timers.Running(EngineTimer::Discovery));

  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  Arrive(Reply("Lab-2", kIp2, 2), kEth1);
  // The MAC is the same and only the interface differs, so the engine tells "again" instead of
  // making a second record, and the online count stays at 2.
  Arrive(Reply("Lab-1", kIp1, 1), kEth1);  // the same reply heard on the other segment
  // Each reply is delivered on its own and told at once: a new device gives "appeared" followed by
  // the new online count, while a repeat gives only "again".
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"appeared Lab-1", "online 1", "appeared Lab-2",
                                                    "online 2", "again Lab-1"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Lab-1", "Lab-2"}));
  EXPECT_EQ(engine.Socket().m_nOnlineCount, 2);

  // The one Lab-1 record keeps both interfaces that heard it, in the order they heard it.
  const std::vector<DeviceOrigins::Origin> heardBy =
      engine.HeardBy(engine.Devices().Listed().front());
  ASSERT_EQ(heardBy.size(), 2u);
  EXPECT_EQ(heardBy[0].name, "eth0");
  EXPECT_EQ(heardBy[1].name, "eth1");
}

TEST_F(EngineDiscovery, RepliesReadTogetherAreToldTogetherThenWhatElseTheyTellAndOneCount) {
  ASSERT_TRUE(engine.Refresh());
  // Clears the Refresh lines so that only the batch's lines are compared.
  diary.Take();
  // Queued replies are read together by one Deliver, so the engine tells them as one batch.
  Queue(Reply("Lab-1", kIp1, 1), kEth0);
  Queue(Reply("Lab-2", kIp2, 2), kEth1);
  Queue(Reply("Lab-1", kIp1, 1), kEth1);  // heard again
  // The MAC differs (last byte 9) but the address is kIp1, so Lab-9 is a third record and it and
  // Lab-1 both get the duplicate-address hint.
  Queue(Reply("Lab-9", kIp1, 9), kEth0);  // Lab-1's address: both get a hint
  Queue(Reply("Lab-2", kIp2, 2), kEth1);  // sent twice
  network.Deliver();
  // The batch is told in a fixed order: one "appeared" line naming all three new devices, one
  // "again" per repeat (neither carries " hints"), a single "hints", and one online count last.
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"appeared Lab-1, Lab-2, Lab-9", "again Lab-1",
                                                    "again Lab-2", "hints", "online 3"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Lab-1", "Lab-2", "Lab-9"}));
  EXPECT_EQ(engine.Socket().m_nOnlineCount, 3);

  // Repeats alone are counted nowhere, and keep the window open no longer.
  timers.Advance(engine, 5000);
  // The first 5000 ms step saw new devices, so the window is still open and a late repeat of Lab-9
  // gives only "again".
  Queue(Reply("Lab-9", kIp1, 9), kEth0);
  network.Deliver();
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"again Lab-9"}));
  // This step heard only a repeat, so the timer firing ends the window and the socket is closed.
  timers.Advance(engine, 5000);
  EXPECT_FALSE(engine.SocketOpen());
}

TEST_F(EngineDiscovery, TheWindowStaysOpenWhileDevicesAnswerAndEndsWithTheLossCount) {
  ASSERT_TRUE(engine.Refresh());
  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  timers.Advance(engine, 5000);
  EXPECT_TRUE(engine.SocketOpen()) << "a step with a new device keeps the window open";
  // Has the network count 3 lost datagrams on the engine's port; the window's end must report
  // exactly that number.
  ASSERT_TRUE(network.Drop(settings.localPort, 3));
  diary.Take();
  // No new device arrived since the last step, so this firing ends discovery: the socket is
  // closed, the timer stopped, and one "ended lost 3" line is written.
  timers.Advance(engine, 5000);
  EXPECT_FALSE(engine.SocketOpen());
  EXPECT_FALSE(timers.Running(EngineTimer::Discovery));
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"ended lost 3"}));
  EXPECT_EQ(engine.LostReplies(), 3u);

  // A new discovery starts from nothing.
  ASSERT_TRUE(engine.Refresh());
  // Refresh resets the loss count, the list and the online count together.
  EXPECT_EQ(engine.LostReplies(), 0u);
  EXPECT_TRUE(engine.Devices().Listed().empty());
  EXPECT_EQ(engine.Socket().m_nOnlineCount, 0);
}

TEST_F(EngineDiscovery, ATakenPortIsToldAndStartsNothing) {
  network.SetPortTaken(settings.localPort);
  // Refresh returns false, yet the observer has already heard "emptied" and "started" before the
  // port message, which quotes the port as text.
  EXPECT_FALSE(engine.Refresh());
  EXPECT_EQ(diary.Take(),
            (std::vector<std::string>{"emptied", "started", "Socket port '4000' Open fail ！"}));
  // With the port taken, no request is sent and no discovery timer is left running.
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_FALSE(timers.Running(EngineTimer::Discovery));
}

TEST_F(EngineDiscovery, TwoDevicesAtOneAddressHintAtEachOtherUntilOneIsForgotten) {
  ASSERT_TRUE(engine.Refresh());
  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  // Same address as Lab-1 but a different MAC, so the result is two records.
  Arrive(Reply("Lab-9", kIp1, 9), kEth0);
  const std::vector<const CDeviceRecord*> listed = engine.Devices().Listed();
  ASSERT_EQ(listed.size(), 2u);
  // The first record carries the duplicate-address hint and no other hint.
  EXPECT_EQ(engine.Devices().HintsOf(*listed[0]), unsigned{HINT_DUPLICATE_IP});
  diary.Take();
  // Forgetting the other record clears the first one's hint, and the observer hears this as a
  // single "hints".
  engine.ForgetDevice(listed[1]);
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"hints"}));
  EXPECT_EQ(engine.Devices().HintsOf(*listed[0]), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Lab-1"}));
  // A forgotten record leaves Listed but is still counted by RecordCount until EmptyList runs.
  EXPECT_EQ(engine.Devices().RecordCount(), 2u)
      << "a forgotten record lives until the list is emptied";
}

TEST_F(EngineDiscovery, TheRescanRunsADiscoveryAndStops) {
  ASSERT_TRUE(engine.Refresh());
  Arrive(Reply("Lab-1", kIp1, 1), kEth0);
  // Clears the log so the count below covers only the rescan's request.
  network.ClearSent();
  // Arms the rescan timer for 2000 ms; EmptyList then clears the list at once while the rescan is
  // still pending.
  engine.StartRescan(2000);
  engine.EmptyList();
  EXPECT_TRUE(engine.Devices().Listed().empty());
  diary.Take();
  // When the rescan fires it runs a full Refresh (emptied, started, one request), then stops its
  // own timer and leaves the discovery timer running.
  timers.Advance(engine, 2000);
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"emptied", "started"}));
  EXPECT_EQ(network.Sent().size(), 1u) << "one request";
  EXPECT_FALSE(timers.Running(EngineTimer::Rescan));
  EXPECT_TRUE(timers.Running(EngineTimer::Discovery));
}

}  // namespace
}  // namespace enginetest
