// Modify IP: the IP settings dialog per chosen device, one password prompt per device and a
// set-address datagram per changed value, each with that password; settings that would put
// the device out of reach refused in the dialog; the list emptied at once and scanned again
// 2000 ms later.
#include "command_fixture.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

using ModifyIP = CommandTest;

// Each datagram of this command names the device by its MAC at offsets 12 to 17; these are Lab-1's
// six bytes.
const Bytes kLab1Mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};

// ExpectIP leaves a control alone when its text is empty, so only the gateway changes and only the
// '>' datagram goes out. It still carries the IP and mask the dialog shows at offsets 4 and 8,
// next to the new gateway at 35.
TEST_F(ModifyIP, OnlyTheGatewayChangedSendsOneGatewayDatagramCarryingTheShownValues) {
  AddRows({kLab1});
  Select({0});
  ExpectIP("", "", "10.0.0.254");
  ExpectPassword("pw1");
  Run(ID_MODIFY_IP);

  ASSERT_EQ(Shown(IDD_PASSWORD).size(), 1u);
  EXPECT_EQ(CommandsSent(), (std::vector<Bytes>{Datagram('>', {{4, {10, 0, 0, 5}},
                                                               {8, {255, 255, 255, 0}},
                                                               {12, kLab1Mac},
                                                               {35, {10, 0, 0, 254}},
                                                               {42, Text("pw1")}})}));
}

// Every changed value gets its own datagram with identical fields, and only the command byte
// differs: ':' IP, ';' mask, '>' gateway. 0xC0 0xA8 0x01 0x0A is 192.168.1.10.
TEST_F(ModifyIP, AllThreeChangedAskOnePasswordThatGoesWithEachDatagramInTheOrderIpMaskGateway) {
  AddRows({kLab1});
  Select({0});
  ExpectIP("192.168.1.10", "255.255.0.0", "192.168.1.1");
  ExpectPassword("longpass");
  Run(ID_MODIFY_IP);

  const std::initializer_list<std::pair<std::size_t, Bytes>> values = {
      {4, {0xC0, 0xA8, 0x01, 0x0A}},
      {8, {255, 255, 0, 0}},
      {12, kLab1Mac},
      {35, {192, 168, 1, 1}},
      {42, Text("longpass")}};
  EXPECT_EQ(CommandsSent(), (std::vector<Bytes>{Datagram(':', values), Datagram(';', values),
                                                Datagram('>', values)}));
  EXPECT_EQ(Shown(IDD_PASSWORD).size(), 1u);
}

// Lab-1 changes IP and mask, which gives two datagrams, and Lab-2 changes only its IP, which gives
// one. So sent[1] is Lab-1's mask datagram with "secret" and sent[2] is Lab-2's with "xy".
TEST_F(ModifyIP, EachDeviceGetsItsOwnPromptThatStartsEmptyAndMaskedAndNamesIt) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectIP("10.0.0.9", "255.0.0.0", "");
  ExpectPassword("secret");
  ExpectIP("10.0.0.19", "", "");
  modal.ExpectDialog(IDD_PASSWORD, [](CDialog& d) {
    EXPECT_EQ(User::Text(d, IDC_PASSWORD), "") << "nothing is remembered from the last prompt";
    User::Type(d, IDC_PASSWORD, "xy");
    User::Click(d, IDOK);
  });
  Run(ID_MODIFY_IP);
  const auto prompts = Shown(IDD_PASSWORD);
  ASSERT_EQ(prompts.size(), 2u);
  for (const auto* shown : prompts) EXPECT_EQ(shown->ControlText(IDC_PASSWORD), "");
  EXPECT_EQ(prompts[0]->ControlText(IDC_DEVICE), "Lab-1\n10.0.0.5, 00-1A-2B-3C-4D-01");
  EXPECT_EQ(prompts[1]->ControlText(IDC_DEVICE), "Lab-2\n10.0.0.6, 00-1A-2B-3C-4D-02");
  EXPECT_EQ(Shown(IDD_IP).at(1)->ControlText(IDC_DEVICE), "Lab-2\n10.0.0.6, 00-1A-2B-3C-4D-02");
  const auto sent = CommandsSent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(Slice(sent[1], 42, 52), Slice(Datagram(';', {{42, Text("secret")}}), 42, 52));
  EXPECT_EQ(Slice(sent[2], 42, 52), Slice(Datagram(':', {{42, Text("xy")}}), 42, 52));
}

// Cancelling Lab-1's IP dialog asks no password for it. Lab-2's dialog opens with Lab-2's own mask
// and gateway, so only its IP differs, and a single ':' datagram carries them.
TEST_F(ModifyIP, CancelInTheIpDialogSkipsToTheNextRowFilledWithItsValues) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectCancel(IDD_IP);
  ExpectIP("10.0.0.60", "", "");
  ExpectPassword("pw");
  Run(ID_MODIFY_IP);

  const auto shown = Shown(IDD_IP);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->ControlText(IDC_IP), "10.0.0.5");
  EXPECT_EQ(shown[1]->ControlText(IDC_IP), "10.0.0.6");
  EXPECT_EQ(shown[1]->ControlText(IDC_MASK), "255.255.0.0");
  EXPECT_EQ(shown[1]->ControlText(IDC_GATEWAY), "10.0.0.254");
  EXPECT_EQ(CommandsSent(),
            (std::vector<Bytes>{Datagram(':', {{4, {10, 0, 0, 60}},
                                               {8, {255, 255, 0, 0}},
                                               {12, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x02}},
                                               {35, {10, 0, 0, 254}},
                                               {42, Text("pw")}})}));
}

// The second dialog is confirmed unchanged, so no second password is asked and only Lab-1's
// datagram goes out.
TEST_F(ModifyIP, ARowWithNothingChangedAsksNoPasswordAndSendsNothing) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectIP("10.0.0.50", "", "");
  ExpectPassword("pw");
  ExpectIP("", "", "");
  Run(ID_MODIFY_IP);
  EXPECT_EQ(Shown(IDD_PASSWORD).size(), 1u);
  ASSERT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(Slice(CommandsSent().at(0), 12, 18), kLab1Mac);
}

// The order of Select is not the order of handling: rows go 0 then 2. Byte 7 is the new IP's last
// octet (4 + 3), and byte 17 is the MAC's last byte.
TEST_F(ModifyIP, UnselectedRowsAreLeftAloneAndSelectedOnesGoInIndexOrder) {
  AddRows({kLab1, kLab2, kLab3});
  Select({2, 0});
  ExpectIP("10.0.0.50", "", "");
  ExpectPassword("a");
  ExpectIP("10.0.0.70", "", "");
  ExpectPassword("c");
  Run(ID_MODIFY_IP);
  const auto sent = CommandsSent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][17], 0x01);
  EXPECT_EQ(sent[0][7], 50);
  EXPECT_EQ(sent[1][17], 0x03);
  EXPECT_EQ(sent[1][7], 70);
}

TEST_F(ModifyIP, EveryPasswordCancelledSendsNothingAndKeepsTheList) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectIP("10.0.0.50", "255.0.0.0", "");
  ExpectCancel(IDD_PASSWORD);
  ExpectIP("", "", "10.0.0.1");
  ExpectCancel(IDD_PASSWORD);
  Run(ID_MODIFY_IP);
  EXPECT_TRUE(CommandsSent().empty());
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(RescanRunning());
}

// Set at clock 1000, the re-scan is due at 3000, which is 2000 ms later. No Sleep comes in
// between, and the list is emptied before Run returns.
TEST_F(ModifyIP, ASentDatagramEmptiesTheListAtOnceAndScansAgain2000msLater) {
  AddRows({kLab1, kLab2});
  Select({0});
  clock.Advance(1000);
  ExpectIP("10.0.0.50", "", "");
  ExpectPassword("pw");
  Run(ID_MODIFY_IP);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(RescanDue(), 3000u);
  EXPECT_EQ(clock.SleptMs(), 0u) << "Modify IP does not hold the thread";
  clock.Advance(1999);
  EXPECT_EQ(RequestsSent(), 0);
  clock.Advance(1);
  EXPECT_EQ(RequestsSent(), 1);
  EXPECT_FALSE(RescanRunning());
}

TEST_F(ModifyIP, NoSelectedRowDoesNothing) {
  AddRows({kLab1});
  Run(ID_MODIFY_IP);
  EXPECT_TRUE(modal.Prompts().empty());
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 1);
}

// The IP dialog still comes for each row before the port message replaces its password prompt.
// Prompts()[1] is Lab-1's message box, which follows its IP dialog at index 0.
TEST_F(ModifyIP, PortTakenShowsThePortMessageOncePerRowAndAsksNoPassword) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  CloseDiscoveryWindow();
  network.SetPortTaken(4000);
  ExpectIP("10.0.0.50", "", "");
  modal.AnswerMessageBox();
  ExpectIP("10.0.0.60", "", "");
  modal.AnswerMessageBox();
  Run(ID_MODIFY_IP);
  EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Socket port '4000' Open fail ！",
                                                      "Socket port '4000' Open fail ！"}));
  EXPECT_EQ(modal.Prompts()[1].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_TRUE(Shown(IDD_PASSWORD).empty());
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(RescanRunning());
}

// The 5000 ms tick closes the socket mid-prompt. The send makes it again with broadcast on and no
// send refused, and the list empties as after any datagram sent.
TEST_F(ModifyIP, TheDatagramGoesOutEvenWhenTheDiscoveryWindowClosesDuringThePasswordPrompt) {
  AddRows({kLab1});
  Select({0});
  ExpectIP("10.0.0.50", "", "");
  modal.ExpectDialog(IDD_PASSWORD, [this](CDialog& d) {
    clock.Advance(5000);  // the discovery window's closing tick
    EXPECT_FALSE(network.IsBound(4000));
    User::Type(d, IDC_PASSWORD, "pw");
    User::Click(d, IDOK);
  });
  Run(ID_MODIFY_IP);
  ASSERT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(CommandsSent()[0][3], ':');
  EXPECT_TRUE(network.BroadcastEnabled(4000));
  EXPECT_EQ(network.RefusedSends(), 0);
  EXPECT_EQ(Rows(), 0);
}

// The port is taken during Lab-1's prompt, so making the socket again fails: Lab-1 gets the port
// message and nothing is sent. Since nothing went out, the list stays and no re-scan starts.
TEST_F(ModifyIP, ClosedSocketThatCannotBeMadeAgainShowsThePortMessageAndSendsNothingForTheDevice) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectIP("10.0.0.50", "255.0.0.0", "");
  modal.ExpectDialog(IDD_PASSWORD, [this](CDialog& d) {
    clock.Advance(5000);
    network.SetPortTaken(4000);
    User::Type(d, IDC_PASSWORD, "pw");
    User::Click(d, IDOK);
  });
  modal.AnswerMessageBox();
  ExpectIP("", "", "");  // the next device still comes; nothing changed, nothing to send
  Run(ID_MODIFY_IP);
  EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Socket port '4000' Open fail ！"}));
  EXPECT_EQ(Shown(IDD_PASSWORD).size(), 1u);
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(RescanRunning());
}

// The hand-made row at index 0 pushes Lab-1 down to row 1, yet the datagram still carries Lab-1's
// MAC and not that of the row now on top.
TEST_F(ModifyIP, ARowInsertedAboveWhileTheDialogIsOpenDoesNotRedirectTheChange) {
  AddRows({kLab1});
  Select({0});
  modal.ExpectDialog(IDD_IP, [this](CDialog& d) {
    // A reply sorted in above the row being changed.
    const int row = List().InsertItem(0, "Other", 2);
    List().SetItemText(row, 4, "00-00-00-00-00-99");
    ::SendMessage(::GetDlgItem(d.m_hWnd, IDC_IP), IPM_SETADDRESS, 0, MAKEIPADDRESS(10, 0, 0, 50));
    User::Click(d, IDOK);
  });
  ExpectPassword("pw");
  Run(ID_MODIFY_IP);
  ASSERT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(Slice(CommandsSent().at(0), 12, 18), kLab1Mac);
}

// control is the dialog field the case overwrites, and message is the exact text of the single
// message box it expects.
struct RefusedCase {
  const char* name;
  int control;
  const char* text;  // the control's fields, a blank one empty
  std::string message;
};

TEST_F(ModifyIP, SettingsThatPutTheDeviceOutOfReachAreRefusedAndNothingIsSent) {
  const std::string fix = " Correct it, or Cancel to leave the device as it is.";
  const RefusedCase cases[] = {
      {"last field empty", IDC_IP, "10.0.0.",
       "The IP address is not complete: fill in all four fields."},
      {"the network's own address", IDC_IP, "10.0.0.0",
       "10.0.0.0 is the address of the network 10.0.0.0/24 itself: no device can use it." + fix},
      {"the network's broadcast address", IDC_IP, "10.0.0.255",
       "10.0.0.255 is the broadcast address of the network 10.0.0.0/24: no device can use it." +
           fix},
      {"no address", IDC_IP, "0.0.0.0", "0.0.0.0 is not an address a device can have." + fix},
      {"a mask with a hole", IDC_MASK, "255.0.255.0",
       "The subnet mask 255.0.255.0 is not a mask: its ones must run unbroken from the left "
       "(255.255.255.0, say)." +
           fix},
  };
  // Each case clears the rows and replaces the scripted driver, so Prompts and MessageBoxes hold
  // only this case's prompts.
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    List().DeleteAllItems();
    modal = ScriptedModalDriver{};
    AddRows({kLab1});
    Select({0});
    // The message box opens during the refused Confirm and takes the answer queued by
    // AnswerMessageBox. The dialog stays open with focus on the faulty field, and only Cancel ends
    // it, so no password is asked.
    modal.ExpectDialog(IDD_IP, [&c](CDialog& d) {
      User::SetText(d, c.control, c.text);
      User::Click(d, IDOK);
      EXPECT_FALSE(d.IsModalEnded()) << "Confirm is refused";
      EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hWnd, c.control));
      User::Click(d, IDCANCEL);
    });
    modal.AnswerMessageBox();
    Run(ID_MODIFY_IP);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{c.message});
    EXPECT_TRUE(Shown(IDD_PASSWORD).empty());
    EXPECT_TRUE(network.Sent().empty());
  }
}

// On IDNO the dialog stays open with focus on the gateway, and Cancel then ends it without
// sending. On IDYES the dialog ends, a password is asked, and two datagrams go out: ':' for the IP
// and '>' for the gateway.
TEST_F(ModifyIP, AGatewayOutsideTheNewNetworkIsSentOnlyWhenTheUserSaysYes) {
  const std::string question =
      "The gateway 10.1.0.1 is outside the network 10.0.0.0/24 of 10.0.0.50: the device will not "
      "reach it. Send it all the same?";
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "yes" : "no");
    List().DeleteAllItems();
    modal = ScriptedModalDriver{};
    network.ClearSent();
    AddRows({kLab1});
    Select({0});
    modal.ExpectDialog(IDD_IP, [answer](CDialog& d) {
      User::Type(d, IDC_IP, "10.0.0.50");
      User::Type(d, IDC_GATEWAY, "10.1.0.1");
      User::Click(d, IDOK);
      if (answer == IDYES) return;
      EXPECT_FALSE(d.IsModalEnded());
      EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hWnd, IDC_GATEWAY));
      User::Click(d, IDCANCEL);
    });
    modal.AnswerMessageBox(answer);
    if (answer == IDYES) ExpectPassword("pw");
    Run(ID_MODIFY_IP);
    ASSERT_EQ(MessageBoxes(), std::vector<std::string>{question});
    // Prompts().at(1) is the question, which follows the IP dialog recorded at index 0.
    EXPECT_EQ(modal.Prompts().at(1).type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(CommandsSent().size(), answer == IDYES ? 2u : 0u);
  }
}

TEST_F(ModifyIP, NoGatewayIsNeverOutsideTheNetwork) {
  AddRows({kLab1});
  Select({0});
  ExpectIP("10.0.0.50", "", "0.0.0.0");
  ExpectPassword("pw");
  Run(ID_MODIFY_IP);
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_EQ(CommandsSent().size(), 2u);
}

}  // namespace
}  // namespace commandtest
