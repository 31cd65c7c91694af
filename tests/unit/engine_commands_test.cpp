// The engine's commands without a window: a datagram goes out only on the interface that heard
// its device, is refused where that interface is gone, keeps the socket and the replies
// waiting in it, and is paced.
#include "engine_fixture.h"
#include "platform/system/SecureWipe.h"

namespace enginetest {
namespace {

const BYTE kIp1[4] = {10, 0, 0, 5};
const BYTE kIp2[4] = {10, 1, 0, 6};

class EngineCommands : public EngineFixture {
 protected:
  // Each test sees only its own traffic: the sent record and the diary are cleared after the two
  // replies of SetUp.
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(engine.Refresh());
    Arrive(Reply("Lab-1", kIp1, 1), kEth0);
    Arrive(Reply("Lab-2", kIp2, 2), kEth1);
    network.ClearSent();
    diary.Take();
  }
  DeviceTarget Target(std::size_t i) const {
    return engine.TargetOf(*engine.Devices().Listed().at(i));
  }
  // The reset command is addressed to the target's MAC and carries the password "pw", which the
  // byte checks below look for.
  DEVICE_PACKET Reset(const DeviceTarget& target) const {
    return MakeDeviceCommand(DEVICE_CMD_SOFT_RESET, target.mac, "pw");
  }
};

TEST_F(EngineCommands, ACommandGoesOutOfTheInterfaceThatHeardItsDevice) {
  const DeviceTarget target = Target(1);
  EXPECT_EQ(target.label, "Lab-2 (10.1.0.6, 00-1A-2B-3C-4D-02)");
  DEVICE_PACKET packet = Reset(target);
  EXPECT_EQ(engine.Send(packet, target), DeviceEngine::SendResult::Sent);

  // The byte checks below expect the command code at offset 3, the MAC's last byte at offset 17
  // (02 for Lab-2) and the password's first byte, 'p', at offset 42.
  ASSERT_EQ(network.Sent().size(), 1u);
  const MemoryNetwork::Datagram& d = network.Sent()[0];
  EXPECT_EQ(d.interfaceIndex, kEth1);
  EXPECT_EQ(d.addr, LIMITED_BROADCAST);
  EXPECT_EQ(d.port, DEVICE_PORT);
  EXPECT_EQ(d.bytes[3], DEVICE_CMD_SOFT_RESET);
  EXPECT_EQ(d.bytes[17], 0x02);
  EXPECT_EQ(d.bytes[42], 'p');
  EXPECT_EQ(diary.Take(), (std::vector<std::string>{"sent Lab-2 on eth1"}));
  // What the observer keeps holds no password; nor does the packet handed in.
  ASSERT_EQ(diary.reports.size(), 1u);
  EXPECT_EQ(diary.reports[0].datagram.password[0], 0);
  // Send leaves the caller's packet all zero bytes, whatever the result.
  const DEVICE_PACKET zero{};
  EXPECT_EQ(std::memcmp(&packet, &zero, sizeof packet), 0);
}

TEST_F(EngineCommands, ACommandForADeviceWhoseInterfaceIsDownIsRefusedAndWiped) {
  // The false passed for eth1 marks that interface as down. Lab-2, heard only on eth1, then has no
  // route: RouteTo gives a negative index.
  network.SetInterfaces({Interface(kEth0, "eth0", 0x0A000064u, 24),
                         Interface(kEth1, "eth1", 0x0A010064u, 24, false)});
  const DeviceTarget target = Target(1);
  EXPECT_LT(engine.RouteTo(target).interfaceIndex, 0);
  DEVICE_PACKET packet = Reset(target);
  EXPECT_EQ(engine.Send(packet, target), DeviceEngine::SendResult::Refused);
  EXPECT_TRUE(network.Sent().empty());
  ASSERT_EQ(diary.lines.size(), 1u);
  EXPECT_EQ(diary.lines[0].rfind("refused Lab-2 (10.1.0.6, 00-1A-2B-3C-4D-02)", 0), 0u)
      << diary.lines[0];
  const DEVICE_PACKET zero{};
  EXPECT_EQ(std::memcmp(&packet, &zero, sizeof packet), 0);
}

TEST_F(EngineCommands, ACommandKeepsTheOpenSocketAndTheRepliesWaitingInIt) {
  const BYTE ip3[4] = {10, 0, 0, 7};
  // Inject leaves Lab-3's reply waiting, unread, on the local port before the command goes out.
  network.Inject(settings.localPort, Reply("Lab-3", ip3, 3));  // not read yet
  DEVICE_PACKET packet = Reset(Target(0));
  ASSERT_EQ(engine.Send(packet, Target(0)), DeviceEngine::SendResult::Sent);
  // A single endpoint afterwards means the send used the open socket rather than making a second
  // one. Deliver then still yields Lab-3.
  EXPECT_EQ(network.EndpointCount(), 1);
  network.Deliver();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Lab-1", "Lab-2", "Lab-3"}));
}

TEST_F(EngineCommands, ASocketTheWindowClosedIsMadeAgainAndATakenPortIsTold) {
  // Two 5000 ms steps end the window's discovery and close its socket.
  timers.Advance(engine, 5000);
  timers.Advance(engine, 5000);
  ASSERT_FALSE(engine.SocketOpen());
  diary.Take();
  DEVICE_PACKET packet = Reset(Target(0));
  EXPECT_EQ(engine.Send(packet, Target(0)), DeviceEngine::SendResult::Sent);
  EXPECT_TRUE(engine.SocketOpen()) << "replies after the command are still read";

  engine.Shutdown();
  // After Shutdown, the taken port makes reopening fail. Send then reports NoSocket, and the diary
  // gets the port's failure line.
  network.SetPortTaken(settings.localPort);
  packet = Reset(Target(0));
  EXPECT_EQ(engine.Send(packet, Target(0)), DeviceEngine::SendResult::NoSocket);
  EXPECT_EQ(diary.Take(),
            (std::vector<std::string>{"sent Lab-1 on eth0", "Socket port '4000' Open fail ！"}));
}

TEST_F(EngineCommands, DatagramsArePacedToTheRateAsked) {
  // Three sends at 4 per second need two 250 ms gaps, and the first goes at once: 500 ms slept in
  // all.
  engine.SetMaxRate(4);  // 250 ms apart
  for (int i = 0; i < 3; ++i) {
    DEVICE_PACKET packet = Reset(Target(0));
    engine.Send(packet, Target(0));
  }
  EXPECT_EQ(network.Sent().size(), 3u);
  EXPECT_EQ(clock.SleptMs(), 500u);
}

TEST_F(EngineCommands, ABroadcastAddressOfTheCommandLinePicksTheSegmentItself) {
  settings.broadcastAddress = 0x0A0100FFu;
  DeviceTarget target = Target(0);
  // With heardBy empty, the datagram goes to the given broadcast address with interface index 0,
  // not on an interface that heard the device.
  target.heardBy.clear();  // not known where: the address says where
  DEVICE_PACKET packet = Reset(target);
  EXPECT_EQ(engine.Send(packet, target), DeviceEngine::SendResult::Sent);
  ASSERT_EQ(network.Sent().size(), 1u);
  EXPECT_EQ(network.Sent()[0].addr, 0x0A0100FFu);
  EXPECT_EQ(network.Sent()[0].interfaceIndex, 0);
}

}  // namespace
}  // namespace enginetest
