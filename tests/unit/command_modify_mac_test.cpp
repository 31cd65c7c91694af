// Modify MAC: the MAC dialog and a password prompt per chosen device, one set-MAC datagram
// that names the device by its IP address; a MAC left as it was sends nothing; Cancel in the
// MAC dialog ends the walk.
#include "command_fixture.h"
#include "protocol/TypedAddress.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

// Text of the message box shown when typed MAC text is refused; the refused-text test expects it
// to be the only message shown.
const std::string kRefused = kTypedMACAddressForm;

using ModifyMAC = CommandTest;

// The set-MAC datagram starts with '<' and carries the device's IP address at offset 4, the six
// MAC bytes at offset 12 and the password text at offset 42.
TEST_F(ModifyMAC, SendsTheNewMacToTheDeviceNamedByItsAddress) {
  AddRows({Device{"Lab", "10.0.0.5", "255.0.0.0", "10.0.0.1", "00-00-00-00-00-07", "1.20"}});
  Select({0});
  // Typed in lower case, yet the datagram carries 0x1A and 0x2B, so the case of the typed hex
  // digits makes no difference.
  ExpectMAC("00-1a-2b-3c-4d-5e");
  ExpectPassword("pw");
  Run(ID_MODIFY_MAC);
  EXPECT_EQ(CommandsSent(),
            (std::vector<Bytes>{Datagram('<', {{4, {0x0A, 0x00, 0x00, 0x05}},
                                               {12, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
                                               {42, Text("pw")}})}));
  // The MAC field opens holding the row's current MAC, so the user edits what the device has now.
  EXPECT_EQ(Shown(IDD_MAC).at(0)->ControlText(IDC_MAC), "00-00-00-00-00-07");
}

// Pressing Enter at once submits the unchanged MAC; because it equals the row's MAC, no password
// dialog opens, nothing is sent, the list stays and no re-scan starts.
TEST_F(ModifyMAC, EnterAtOnceLeavesTheMacAsItIsAndAsksNoPassword) {
  AddRows({kLab2});
  Select({0});
  modal.ExpectDialog(IDD_MAC, [](CDialog& d) {
    EXPECT_EQ(GetFocus(), GetDlgItem(d.m_hWnd, IDC_MAC)) << "the focus starts in the field";
    User::PressKey(d, VK_RETURN);
  });
  Run(ID_MODIFY_MAC);
  EXPECT_TRUE(Shown(IDD_PASSWORD).empty());
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 1);
  EXPECT_FALSE(RescanRunning());
  // The device line gives the row's name, then on a second line its IP address and MAC.
  EXPECT_EQ(Shown(IDD_MAC).at(0)->ControlText(IDC_DEVICE), "Lab-2\n10.0.0.6, 00-1A-2B-3C-4D-02");
}

// Script for three rows: the first gets a MAC and a password and is sent, the second MAC dialog is
// cancelled, and the third row never gets a dialog.
TEST_F(ModifyMAC, CancelInTheMacDialogEndsTheWalkButWhatWasSentIsStillScannedFor) {
  AddRows({kLab1, kLab2, kLab3});
  Select({0, 1, 2});
  ExpectMAC("00-1A-2B-3C-4D-11");
  ExpectPassword("pw");
  ExpectCancel(IDD_MAC);
  Run(ID_MODIFY_MAC);
  EXPECT_EQ(CommandsSent().size(), 1u);
  EXPECT_EQ(Shown(IDD_MAC).size(), 2u) << "no dialog for the third row";
  // The list is emptied because one datagram went out, as it would be if every row had been sent.
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(RescanRunning()) << "the change sent to the first device is checked";
}

// Cancelling before any send changes nothing: no datagram, both rows kept, no re-scan, and no
// sleep.
TEST_F(ModifyMAC, CancelInTheFirstMacDialogLeavesEverythingAlone) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectCancel(IDD_MAC);
  Run(ID_MODIFY_MAC);
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(RescanRunning());
  // The wait that follows a send, 2000 ms in the timing test, is skipped when nothing was sent.
  EXPECT_EQ(clock.SleptMs(), 0u);
}

// A cancelled password skips only its own row; the walk goes on to the next row's MAC dialog.
TEST_F(ModifyMAC, CancelInThePasswordDialogGoesOnWithTheNextRow) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectMAC("00-1A-2B-3C-4D-11");
  ExpectCancel(IDD_PASSWORD);
  ExpectMAC("00-1A-2B-3C-4D-22");
  ExpectPassword("pw");
  Run(ID_MODIFY_MAC);
  const auto sent = CommandsSent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][7], 6) << "to the second device";
  EXPECT_EQ(sent[0][17], 0x22);
  // The second MAC dialog opens with the second row's own MAC, not the value typed for the first
  // row.
  EXPECT_EQ(Shown(IDD_MAC).at(1)->ControlText(IDC_MAC), "00-1A-2B-3C-4D-02");
}

// Trace: the thread sleeps from 0 to 2000 ms with the one row still listed, then empties the list;
// the re-scan is due at 5000 ms, 3000 after the wait ends, so advancing 2999 ms sends nothing and
// one more millisecond sends the first request.
TEST_F(ModifyMAC, ASentDatagramHoldsTheThreadThenEmptiesTheListAndScans3000msLater) {
  AddRows({kLab1});
  Select({0});
  ExpectMAC("00-1A-2B-3C-4D-11");
  ExpectPassword("pw");
  Run(ID_MODIFY_MAC);
  EXPECT_EQ(sleepWatch.rowsWhenSleeping, std::vector<int>{1}) << "emptied after the wait";
  EXPECT_EQ(clock.SleptMs(), 2000u);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(clock.NowMs(), 2000u);
  EXPECT_EQ(RescanDue(), 5000u) << "started before the wait";
  clock.Advance(2999);
  EXPECT_EQ(RequestsSent(), 0);
  clock.Advance(1);
  EXPECT_EQ(RequestsSent(), 1);
}

// The socket stays open while the discovery window is; once its end has closed it, another
// program may take the port: then no password is asked for nothing.
TEST_F(ModifyMAC, PortTakenShowsThePortMessageInsteadOfThePasswordAndGoesOn) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  // With the discovery window closed, its socket is closed too; marking port 4000 as taken makes
  // reopening it fail for each row.
  CloseDiscoveryWindow();
  network.SetPortTaken(4000);
  ExpectMAC("00-1A-2B-3C-4D-11");
  modal.AnswerMessageBox();
  ExpectMAC("00-1A-2B-3C-4D-22");
  modal.AnswerMessageBox();
  Run(ID_MODIFY_MAC);
  // One message per row: the failure does not end the walk, so the second row also gets its MAC
  // dialog and its own message.
  EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Socket port '4000' Open fail ！",
                                                      "Socket port '4000' Open fail ！"}));
  EXPECT_TRUE(Shown(IDD_PASSWORD).empty());
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Rows(), 2);
  EXPECT_FALSE(RescanRunning());
}

// Twelve digits are needed: the ten-digit text is refused, then reopened unchanged, and appending
// "5e" makes it acceptable.
TEST_F(ModifyMAC, RefusedTextBringsTheDialogBackWithTheTypedTextForCorrection) {
  AddRows({kLab1});
  Select({0});
  ExpectMAC("001A2B3C4D");
  modal.AnswerMessageBox();
  modal.ExpectDialog(IDD_MAC, [](CDialog& d) {
    EXPECT_EQ(User::Text(d, IDC_MAC), "001A2B3C4D");
    // The End key: the text is selected, as on opening.
    ::SendMessage(GetDlgItem(d.m_hWnd, IDC_MAC), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    User::Type(d, IDC_MAC, "5e");
    User::Click(d, IDOK);
  });
  ExpectPassword("pw");
  Run(ID_MODIFY_MAC);
  ASSERT_EQ(MessageBoxes(), std::vector<std::string>{kRefused});
  EXPECT_EQ(modal.Prompts().at(1).type & MB_ICONMASK, MB_ICONEXCLAMATION);
  ASSERT_EQ(CommandsSent().size(), 1u);
  // Offsets 12 to 18 hold the six MAC bytes parsed from the corrected text.
  EXPECT_EQ(Slice(CommandsSent().at(0), 12, 18), (Bytes{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
}

// Two MAC dialogs in all: the first one and its reopening after the refusal; the second row never
// gets one, and nothing was sent, so both rows stay.
TEST_F(ModifyMAC, CancelAfterARefusedTextEndsTheCommand) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  ExpectMAC("00-1A-2B");
  modal.AnswerMessageBox();
  ExpectCancel(IDD_MAC);
  Run(ID_MODIFY_MAC);
  EXPECT_TRUE(network.Sent().empty());
  EXPECT_EQ(Shown(IDD_MAC).size(), 2u);
  EXPECT_EQ(Rows(), 2);
}

// One parser case: the typed text, whether it must be accepted, and the six bytes expected when it
// is.
struct MacCase {
  const char* text;
  bool accepted;
  Bytes bytes;
};

// Accepted forms: six groups of one or two hex digits separated only by '-' or only by ':', or
// twelve hex digits with no separators, in either case, with outer spaces ignored. Refused forms:
// mixed separators, empty or three-digit groups, wrong counts, non-hex characters, signs, inner
// spaces and full-width digits.
TEST(TypedMacAddress, AcceptsSixGroupsOrTwelveDigitsAndRefusesTheRest) {
  const Bytes k{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  const MacCase cases[] = {
      {"00-1A-2B-3C-4D-5E", true, k},
      {"00:1a:2b:3c:4d:5e", true, k},
      {"001A2B3C4D5E", true, k},
      {"001a2b3c4d5e", true, k},
      {" 00-1A-2B-3C-4D-5E ", true, k},
      {"0-1A-2B-3C-4D-5E", true, k},
      {"FF-FF-FF-FF-FF-FF", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"", false, {}},
      {"00-1A-2B-3C-4D", false, {}},
      {"00-1A-2B-3C-4D-5E-6F", false, {}},
      {"00-1A-2B-3C-4D-5G", false, {}},
      {"00-1A:2B-3C-4D-5E", false, {}},
      {"00--1A-2B-3C-4D-5E", false, {}},
      {"00-1A-2B-3C-4D-", false, {}},
      {"-00-1A-2B-3C-4D-5E", false, {}},
      {"000-1A-2B-3C-4D-5E", false, {}},
      {"001A2B3C4D5", false, {}},
      {"001A2B3C4D5E6", false, {}},
      {"0x-1A-2B-3C-4D-5E", false, {}},
      {"+0-1A-2B-3C-4D-5E", false, {}},
      {"00 1A 2B 3C 4D 5E", false, {}},
      {"００-1A-2B-3C-4D-5E", false, {}},
  };
  for (const MacCase& c : cases) {
    // Filled with 1 to 6 so that a refused parse can be shown to leave the output bytes unchanged.
    BYTE out[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ParseTypedMACAddress(c.text, out), c.accepted) << c.text;
    if (c.accepted)
      EXPECT_EQ(Bytes(out, out + 6), c.bytes) << c.text;
    else
      EXPECT_EQ(Bytes(out, out + 6), (Bytes{1, 2, 3, 4, 5, 6})) << c.text << ": out untouched";
  }
}

}  // namespace
}  // namespace commandtest
