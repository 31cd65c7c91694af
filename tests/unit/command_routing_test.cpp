// Where the device commands go: once, out of an interface that heard the device, to the
// broadcast address; nowhere, with a message that says why, when no such interface is up;
// where the broadcast address says when one is given (--broadcast).
#include <algorithm>

#include "command_fixture.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

// Interface index used for eth1; rows added with it record that eth1 heard them.
constexpr int kEth1 = 5;

class CommandRoute : public CommandTest {
 protected:
  // Both interfaces start listed and up; each test then brings eth1 down or removes it.
  void SetUp() override {
    CommandTest::SetUp();
    SetEth1(true);
  }
  // eth0 10.0.0.100/24 and eth1 10.1.0.100/24; either may be down or gone.
  void SetInterfaces(bool eth0Up, bool eth1Up, bool eth1Listed = true) {
    std::vector<NetworkInterface> list{Interface(kEth0, "eth0", 0x0A000064u, 24, eth0Up)};
    if (eth1Listed) list.push_back(Interface(kEth1, "eth1", 0x0A010064u, 24, eth1Up));
    network.SetInterfaces(list);
  }
  void SetEth1(bool up) { SetInterfaces(true, up); }
  // The command datagrams sent, with the interface each left by.
  std::vector<std::pair<char, int>> Sends() const {
    std::vector<std::pair<char, int>> out;
    for (const MemoryNetwork::Datagram& d : network.Sent())
      if (d.bytes.size() == 52 && d.bytes[3] != '9')
        out.emplace_back(static_cast<char>(d.bytes[3]), d.interfaceIndex);
    return out;
  }
};

// Two rows heard on different interfaces: each soft reset ('=') goes out once, on its own row's
// interface, and no send is refused.
TEST_F(CommandRoute, EachDeviceGetsItsCommandOnlyOnTheInterfaceThatHeardIt) {
  AddRows({kLab1}, kEth0);
  AddRows({kLab2}, kEth1);
  Select({0, 1});
  ExpectPassword("one");
  ExpectPassword("two");
  Run(ID_SOFT_RESET);
  EXPECT_EQ(Sends(), (std::vector<std::pair<char, int>>{{'=', kEth0}, {'=', kEth1}}));
  EXPECT_EQ(network.RefusedSends(), 0);
  for (const MemoryNetwork::Datagram& d : network.Sent()) {
    // Datagrams with '9' at byte 3 are skipped here, just as Sends leaves them out.
    if (d.bytes[3] == '9') continue;
    EXPECT_EQ(d.addr, 0xFFFFFFFFu);
    EXPECT_EQ(d.port, 36);
    EXPECT_EQ(d.sourcePort, 4000);
  }
}

// All four commands follow the row's interface: with only the eth1 row selected, each sends its
// one command byte on eth1 alone.
TEST_F(CommandRoute, EveryCommandFollowsItsRow) {
  struct Case {
    const char* name;
    UINT command;
    char byte;
    std::function<void()> script;
  } cases[] = {
      {"Modify IP", ID_MODIFY_IP, ':',
       [this] {
         ExpectIP("10.0.0.9", "", "");
         ExpectPassword("pw");
       }},
      {"Modify MAC", ID_MODIFY_MAC, '<',
       [this] {
         ExpectMAC("00-1A-2B-3C-4D-22");
         ExpectPassword("pw");
       }},
      {"Soft Reset", ID_SOFT_RESET, '=', [this] { ExpectPassword("pw"); }},
      {"Update Firmware", ID_UPDATE_FIRMWARE, '?', [this] { ExpectPassword("pw"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty list and an empty record of sent datagrams, so it sees only
    // its own datagrams.
    List().DeleteAllItems();
    network.ClearSent();
    AddRows({kLab1}, kEth0);
    AddRows({kLab2}, kEth1);
    Select({1});
    c.script();
    Run(c.command);
    EXPECT_EQ(Sends(), (std::vector<std::pair<char, int>>{{c.byte, kEth1}}));
    modal.AnswerMessageBox();  // nothing answers the re-scan here: not confirmed
    clock.Advance(10000);      // the re-scan, then the window's end
  }
}

// A second reply from the same device on eth1 adds no row; the command goes out of eth0 while it
// is up, and on a second run with eth0 down it goes out of eth1.
TEST_F(CommandRoute, HeardOnTwoInterfacesItGoesOutOfTheFirstThatIsUp) {
  AddRows({kLab1}, kEth0);
  DatagramInfo second;
  second.interfaceIndex = kEth1;
  // AddDeviceRow returns false for a device that is already listed.
  EXPECT_FALSE(view->AddDeviceRow(Reply(kLab1).data(), second)) << "the same device";
  ASSERT_EQ(Rows(), 1);
  Select({0});
  ExpectPassword("pw");
  Run(ID_SOFT_RESET);
  // Queued now, this second password answers the second run below.
  ExpectPassword("pw");
  // The list is built again with both sightings while eth0 is down, so the first interface that is
  // up is eth1.
  SetInterfaces(false, true);
  AddRows({kLab1}, kEth0);
  DatagramInfo again;
  again.interfaceIndex = kEth1;
  view->AddDeviceRow(Reply(kLab1).data(), again);
  Select({0});
  Run(ID_SOFT_RESET);
  EXPECT_EQ(Sends(), (std::vector<std::pair<char, int>>{{'=', kEth0}, {'=', kEth1}}));
}

// Whether eth1 is down or gone, the eth0 row is still sent, the eth1 row gets no password dialog,
// and one message names the row, the interface and its address/prefix; it is logged once as a
// refused reset.
TEST_F(CommandRoute, ADeviceWhoseInterfaceIsDownOrGoneGetsNothingAndTheUserIsTold) {
  struct Case {
    const char* name;
    bool listed;
    std::string message;
  } cases[] = {
      {"down", true,
       "Lab-2 (10.0.0.6, 00-1A-2B-3C-4D-02) could not be reached: the network interface eth1 "
       "(10.1.0.100/24) that found it is down. Nothing was sent to it."},
      {"gone", false,
       "Lab-2 (10.0.0.6, 00-1A-2B-3C-4D-02) could not be reached: the network interface eth1 "
       "(10.1.0.100/24) that found it is no longer there. Nothing was sent to it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    List().DeleteAllItems();
    network.ClearSent();
    // A fresh modal driver, so no expectation left over from the previous case is used in this
    // one.
    modal = ScriptedModalDriver{};
    SetEth1(true);
    AddRows({kLab1}, kEth0);
    AddRows({kLab2}, kEth1);
    // The interface changes after the rows were added, so the second row still names eth1.
    SetInterfaces(true, false, c.listed);
    Select({0, 1});
    ExpectPassword("one");
    modal.AnswerMessageBox();
    Run(ID_SOFT_RESET);
    // The first device got its command; the second was not asked for a password.
    EXPECT_EQ(Sends(), (std::vector<std::pair<char, int>>{{'=', kEth0}}));
    EXPECT_EQ(Shown(IDD_PASSWORD).size(), 1u);
    ASSERT_EQ(MessageBoxes(), std::vector<std::string>{c.message});
    const std::vector<std::string> log = LogLines();
    // Exactly one log line holds all three parts: the refused event, the reset command and the
    // full message.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [&](const std::string& line) {
                              return line.find("\"event\":\"refused\"") != std::string::npos &&
                                     line.find("\"command\":\"reset\"") != std::string::npos &&
                                     line.find(c.message) != std::string::npos;
                            }),
              1)
        << "the refusal is in the command log";
    const auto& box = modal.Prompts().back();
    EXPECT_EQ(box.caption, "Lanorix");
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
    modal.AnswerMessageBox();  // the first device's change, not confirmed
    clock.Advance(10000);
  }
}

// The interface is checked when the datagram is about to be sent, after the password is given, not
// when the row is chosen.
TEST_F(CommandRoute, AnInterfaceThatGoesDownWhileThePasswordIsTypedSendsNothing) {
  AddRows({kLab2}, kEth1);
  Select({0});
  modal.ExpectDialog(IDD_PASSWORD, [this](CDialog& d) {
    User::Type(d, IDC_PASSWORD, "secret");
    // eth1 goes down between typing the password and clicking OK.
    SetEth1(false);
    User::Click(d, IDOK);
  });
  modal.AnswerMessageBox();
  Run(ID_UPDATE_FIRMWARE);
  EXPECT_TRUE(Sends().empty());
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_NE(MessageBoxes()[0].find("eth1 (10.1.0.100/24) that found it is down"),
            std::string::npos);
  // The message must not repeat the password that was typed.
  EXPECT_EQ(MessageBoxes()[0].find("secret"), std::string::npos);
  EXPECT_EQ(Rows(), 1) << "nothing sent: the list stays and no re-scan follows";
  EXPECT_FALSE(RescanRunning());
}

// Modify IP sends its values as separate datagrams; a rate limit of 10 makes the engine sleep
// before the second one, and that sleep takes eth1 down.
TEST_F(CommandRoute, ModifyIPStopsAtTheFirstDatagramThatCannotGo) {
  AddRows({kLab2}, kEth1);
  Select({0});
  // Paced: the engine waits before the second datagram, and meanwhile eth1 goes down.
  view->Engine().SetMaxRate(10);
  sleepWatch.onSleep = [this] { SetEth1(false); };
  ExpectIP("10.1.0.9", "255.255.0.0", "10.1.0.1");
  ExpectPassword("pw");
  modal.AnswerMessageBox();
  Run(ID_MODIFY_IP);
  // The address went; the mask found its interface down, and the gateway was not sent.
  EXPECT_EQ(Sends(), (std::vector<std::pair<char, int>>{{':', kEth1}}));
  EXPECT_EQ(Shown(IDD_PASSWORD).size(), 1u);
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_NE(MessageBoxes()[0].find("could not be sent"), std::string::npos) << MessageBoxes()[0];
  // A partial change still triggers the re-scan, because one datagram did go out.
  EXPECT_TRUE(RescanRunning()) << "one datagram went: the list is scanned again";
}

// A row added by hand has no interface recorded, so nothing is sent and the message says why.
TEST_F(CommandRoute, ARowThatNoReplyMadeIsNotKnownToBeAnywhere) {
  AddHandMadeRows({kLab1});
  Select({0});
  modal.AnswerMessageBox();
  Run(ID_SOFT_RESET);
  EXPECT_TRUE(Sends().empty());
  EXPECT_EQ(MessageBoxes(),
            std::vector<std::string>{"Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01) could not be reached: "
                                     "it is not known which network interface found it. Nothing "
                                     "was sent to it."});
}

// A configured broadcast address overrides the row's interface: the eth1 row, whose interface is
// down, and the hand-made row both go to that address with interface index 0, and no message
// appears.
TEST_F(CommandRoute, AGivenBroadcastAddressPicksTheSegmentItself) {
  EngineSettings::Process().broadcastAddress = 0x0A0100FFu;  // --broadcast 10.1.0.255
  AddRows({kLab2}, kEth1);
  SetEth1(false);
  AddHandMadeRows({kLab3});
  Select({0, 1});
  ExpectPassword("a");
  ExpectPassword("b");
  Run(ID_SOFT_RESET);
  ASSERT_EQ(network.Sent().size(), 2u);
  for (const MemoryNetwork::Datagram& d : network.Sent()) {
    EXPECT_EQ(d.addr, 0x0A0100FFu);
    EXPECT_EQ(d.interfaceIndex, 0);
  }
  EXPECT_TRUE(MessageBoxes().empty());
}

// SendOnInterface returns the 4 bytes sent for listed, up interface 3 and -1 for down interface 4
// and unlisted interface 9; only the first send is recorded, and the other two are counted as
// refused.
TEST(MemoryNetworkInterfaces, SendsOutOfOneInterfaceOnlyWhenItIsListedAndUp) {
  MemoryNetwork network;
  NetworkInterface up;
  up.index = 3;
  up.up = true;
  NetworkInterface down = up;
  down.index = 4;
  down.up = false;
  network.SetInterfaces({up, down});
  EXPECT_EQ(network.Interfaces().size(), 2u);
  auto endpoint = network.CreateEndpoint();
  ASSERT_TRUE(endpoint->Bind(4000));
  endpoint->SetBroadcast(true);
  EXPECT_EQ(endpoint->SendOnInterface("QKZ=", 4, 0xFFFFFFFFu, 36, 3), 4);
  EXPECT_EQ(endpoint->SendOnInterface("QKZ=", 4, 0xFFFFFFFFu, 36, 4), -1);
  EXPECT_EQ(endpoint->SendOnInterface("QKZ=", 4, 0xFFFFFFFFu, 36, 9), -1);
  ASSERT_EQ(network.Sent().size(), 1u);
  EXPECT_EQ(network.Sent()[0].interfaceIndex, 3);
  EXPECT_EQ(network.RefusedSends(), 2);
}

}  // namespace
}  // namespace commandtest
