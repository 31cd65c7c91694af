// The devices a command changes are those chosen when it started, found again by identity:
// replies sorted in above them while a dialog is open redirect nothing, a device whose row
// went or was deselected meanwhile is left out and named; a device that shares the address its
// datagram names it by with another row is refused before any dialog.
#include <functional>

#include "command_fixture.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

const Device kEarly{"Early", "10.0.0.2", "255.255.255.0", "10.0.0.1", "00-1A-2B-3C-4D-99", "1.20"};

struct CommandCase {
  const char* name;
  UINT command;
  char byte;
};

const CommandCase kCommands[] = {{"Modify IP", ID_MODIFY_IP, ':'},
                                 {"Modify MAC", ID_MODIFY_MAC, '<'},
                                 {"Soft Reset", ID_SOFT_RESET, '='},
                                 {"Update Firmware", ID_UPDATE_FIRMWARE, '?'}};

class ChosenDevices : public CommandTest {
 protected:
  // The dialogs of the command for one device, answered; meanwhile runs in its first dialog.
  void Script(UINT command, const char* password, std::function<void()> meanwhile) {
    auto first = [meanwhile](std::function<void(CDialog&)> answer) {
      return [meanwhile, answer](CDialog& d) {
        if (meanwhile) meanwhile();
        answer(d);
      };
    };
    if (command == ID_MODIFY_IP)
      modal.ExpectDialog(IDD_IP, first([](CDialog& d) {
                           User::Type(d, IDC_GATEWAY, "10.0.0.253");
                           User::Click(d, IDOK);
                         }));
    if (command == ID_MODIFY_MAC)
      modal.ExpectDialog(IDD_MAC, first([](CDialog& d) {
                           User::Type(d, IDC_MAC, "00-1A-2B-3C-4D-77");
                           User::Click(d, IDOK);
                         }));
    const bool dialogBefore = command == ID_MODIFY_IP || command == ID_MODIFY_MAC;
    auto typePassword = [password](CDialog& d) {
      User::Type(d, IDC_PASSWORD, password);
      User::Click(d, IDOK);
    };
    if (dialogBefore)
      modal.ExpectDialog(IDD_PASSWORD, typePassword);
    else
      modal.ExpectDialog(IDD_PASSWORD, first(typePassword));
  }
  // A new discovery whose window is open, with these devices listed.
  void Start(std::initializer_list<Device> devices) {
    view->Engine().Refresh();
    network.ClearSent();
    modal = ScriptedModalDriver{};
    AddRows(devices);
  }
  // A reply that arrives on the socket, heard on eth0.
  void Arrives(const Device& d) {
    DatagramInfo where;
    where.interfaceIndex = kEth0;
    where.localAddr = 0x0A000064u;
    ASSERT_TRUE(network.Inject(4000, Reply(d), where));
    network.Deliver();
  }
  // Lists a device as its reply would, also one that shares an address with a listed one.
  void Listed(const Device& d) {
    DatagramInfo where;
    where.interfaceIndex = kEth0;
    ASSERT_TRUE(view->AddDeviceRow(Reply(d).data(), where)) << d.name;
  }
  // Which device a datagram names: its IP address for set-MAC, else its MAC.
  static Bytes Named(const Bytes& datagram) {
    return datagram[3] == '<' ? Slice(datagram, 4, 8) : Slice(datagram, 12, 18);
  }
  static Bytes NameOf(const Device& d, char byte) {
    Bytes out(byte == '<' ? 4 : 6);
    if (byte == '<')
      ReadIPAddressText(d.ip, out.data());
    else
      ReadMACAddressText(d.mac, out.data());
    return out;
  }
};

TEST_F(ChosenDevices, AReplySortedInAboveDuringTheFirstDialogLeavesTheSecondChangeWithItsDevice) {
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.name);
    Start({kLab1, kLab2});
    Select({0, 1});
    Script(c.command, "one", [this] {
      Arrives(kEarly);
      ASSERT_EQ(List().GetItemText(0, 0), "Early") << "sorted in above the chosen rows";
    });
    Script(c.command, "two", nullptr);
    Run(c.command);
    const std::vector<Bytes> sent = CommandsSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Named(sent[0]), NameOf(kLab1, c.byte));
    EXPECT_EQ(Slice(sent[0], 42, 45), Text("one"));
    EXPECT_EQ(Named(sent[1]), NameOf(kLab2, c.byte)) << "the second chosen device, not a row index";
    EXPECT_EQ(Slice(sent[1], 42, 45), Text("two"));
    modal.AnswerMessageBox();  // nothing answers the re-scan here
    Rescan({});
  }
}

TEST_F(ChosenDevices, ADeviceWhoseRowWentOrWasDeselectedIsLeftOutAndNamed) {
  Start({kLab1, kLab2, kLab3});
  Select({0, 1, 2});
  modal.ExpectDialog(IDD_PASSWORD, [this](CDialog& d) {
    List().DeleteItem(FindRow(kLab2.ip));
    List().SetItemState(FindRow(kLab3.ip), 0, LVIS_SELECTED);
    User::Type(d, IDC_PASSWORD, "pw");
    User::Click(d, IDOK);
  });
  modal.AnswerMessageBox();
  Run(ID_SOFT_RESET);
  const std::vector<Bytes> sent = CommandsSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Slice(sent[0], 12, 18), NameOf(kLab1, '='));
  EXPECT_EQ(MessageBoxes(),
            std::vector<std::string>{
                "Lab-2 (10.0.0.6, 00-1A-2B-3C-4D-02) was left out: its row is no longer in the "
                "list.\nLab-3 (10.0.0.7, 00-1A-2B-3C-4D-03) was left out: its row is no longer "
                "selected."});
}

TEST_F(ChosenDevices, AListEmptiedDuringADialogLeavesOutEveryDeviceStillToCome) {
  Start({kLab1, kLab2});
  Select({0, 1});
  modal.ExpectDialog(IDD_PASSWORD, [this](CDialog& d) {
    view->Engine().EmptyList();  // a re-scan started meanwhile
    User::Type(d, IDC_PASSWORD, "pw");
    User::Click(d, IDOK);
  });
  modal.AnswerMessageBox();
  Run(ID_UPDATE_FIRMWARE);
  EXPECT_EQ(CommandsSent().size(), 1u);
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0],
            "Lab-2 (10.0.0.6, 00-1A-2B-3C-4D-02) was left out: its row is no longer in the list.");
}

struct SharedCase {
  const char* name;
  UINT command;
  Device other;  // listed beside kLab1, which is chosen
  const char* message;
  const char* logged;  // the command as the log names it
};

TEST_F(ChosenDevices, ADeviceThatSharesTheAddressItsDatagramNamesIsRefusedBeforeAnyDialog) {
  const Device sameIp{"Twin", "10.0.0.5", "255.255.255.0", "10.0.0.1", "00-1A-2B-3C-4D-61", "1.20"};
  const Device sameMac{"Clone",    "10.0.0.8",          "255.255.255.0",
                       "10.0.0.1", "00-1A-2B-3C-4D-01", "1.20"};
  const char* sharedMac =
      "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01) cannot be told apart from Clone (10.0.0.8, "
      "00-1A-2B-3C-4D-01): they show the same MAC address 00-1A-2B-3C-4D-01, and this command "
      "names its device by that address, so each of them would take it. Nothing was sent. Give "
      "one of them another MAC address first (Modify MAC names a device by its IP address).";
  const SharedCase cases[] = {
      {"Modify MAC, same IP address", ID_MODIFY_MAC, sameIp,
       "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01) cannot be told apart from Twin (10.0.0.5, "
       "00-1A-2B-3C-4D-61): they show the same IP address 10.0.0.5, and Modify MAC names its "
       "device by that address, so each of them would take the new MAC address. Nothing was "
       "sent. Give one of them another IP address first.",
       "set-mac"},
      {"Modify IP, same MAC", ID_MODIFY_IP, sameMac, sharedMac, "set-ip"},
      {"Soft Reset, same MAC", ID_SOFT_RESET, sameMac, sharedMac, "reset"},
      {"Update Firmware, same MAC", ID_UPDATE_FIRMWARE, sameMac, sharedMac, "firmware-mode"},
  };
  for (const SharedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({});
    Listed(kLab1);
    Listed(c.other);
    Select({List().GetItemText(0, 0) == "Lab-1" ? 0 : 1});
    ASSERT_EQ(List().GetSelectedCount(), 1u);
    ASSERT_EQ(List().GetItemText(List().GetNextItem(-1, LVNI_SELECTED), 0), "Lab-1");
    modal.AnswerMessageBox();
    Run(c.command);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{c.message});
    EXPECT_EQ(modal.Prompts().size(), 1u) << "no dialog";
    EXPECT_TRUE(network.Sent().empty());
    EXPECT_EQ(Rows(), 2);
    // The log keeps the refusal, with the reason the user was given.
    const std::vector<std::string> log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(
        log.back().find(std::string("\"event\":\"refused\",\"interface\":\"\",\"command\":\"") +
                        c.logged + "\""),
        std::string::npos)
        << log.back();
    EXPECT_NE(log.back().find("cannot be told apart"), std::string::npos) << log.back();
  }
}

TEST_F(ChosenDevices, ASharedAddressTheDatagramDoesNotNameIsNoObstacle) {
  // Two devices at one IP address can still be told apart by MAC, and two with one MAC by IP.
  const Device sameIp{"Twin", "10.0.0.5", "255.255.255.0", "10.0.0.1", "00-1A-2B-3C-4D-61", "1.20"};
  Start({});
  Listed(kLab1);
  Listed(sameIp);
  Select({0});
  ExpectPassword("pw");
  Run(ID_SOFT_RESET);
  EXPECT_EQ(CommandsSent().size(), 1u);
}

}  // namespace
}  // namespace commandtest
