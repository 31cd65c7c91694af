// The window confirms every change: when the re-scan after a command ends, the message pane
// says how many of the devices changed show their change; a message box names each that does
// not, with what it shows now, and its row is marked not-confirmed until the list is emptied
// again. A datagram the system did not take is told and not looked for. Every datagram and
// every outcome is a line of the command log, without the password.
#include "command_fixture.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

// Lab-1's MAC at the address the tests ask for. A re-scan answering with this confirms the change
// to 10.0.0.50.
const Device kLab1Moved{"Lab-1",    "10.0.0.50",         "255.255.255.0",
                        "10.0.0.1", "00-1A-2B-3C-4D-01", "1.20"};
// Appended to every not-confirmed message box. The case table below compares the whole box text,
// including this tail.
const std::string kCauses =
    "\n\nLikely causes: a wrong password, a device that is still restarting, or a device on "
    "another network. Rows still listed are marked not confirmed until the next Refresh.";

class ChangesConfirmed : public CommandTest {
 protected:
  // Copies the hint codes into strings so that whole vectors can be compared with EXPECT_EQ.
  std::vector<std::string> Codes(int row) const {
    std::vector<std::string> out;
    for (const char* code : view->HintCodes(row)) out.emplace_back(code);
    return out;
  }
};

const std::vector<std::string> kNotConfirmed{"not-confirmed"};

TEST_F(ChangesConfirmed, ADeviceThatShowsItsNewAddressIsConfirmedInTheMessagePane) {
  AddRows({kLab1, kLab2});
  Select({0});
  // The empty mask and gateway leave the device's own values. The asked-for text in the next tests
  // shows Lab-1's own values being sent.
  ExpectIP("10.0.0.50", "", "");
  ExpectPassword("pw");
  Run(ID_MODIFY_IP);
  // While the re-scan checks it, the pane says so, whatever the pointer passes over.
  const std::string checking =
      "Checking the change sent to Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01): waiting for the device "
      "to answer with it...";
  EXPECT_EQ(MessagePane(), checking);
  // Pointing at a button and then moving away must not replace the checking text while the re-scan
  // is still under way.
  Frame()->SetFlyByCommand(ID_MODIFY_IP);
  Frame()->SetFlyByCommand(0);
  EXPECT_EQ(MessagePane(), checking);
  Rescan({kLab1Moved, kLab2});
  // The outcome names the device and stays until the user's next command.
  const std::string outcome =
      "Changes confirmed: 1 of 1 devices. Confirmed: Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01).";
  EXPECT_EQ(MessagePane(), outcome);
  // After the outcome is shown, a button's prompt still takes the pane while it is pointed at.
  // Leaving the button and an idle update bring the outcome back.
  Frame()->SetFlyByCommand(ID_MODIFY_IP);
  EXPECT_NE(MessagePane(), outcome) << "a button's prompt shows while it is pointed at";
  Frame()->SetFlyByCommand(0);
  Frame()->OnIdleUpdateCmdUI();
  EXPECT_EQ(MessagePane(), outcome);
  EXPECT_TRUE(MessageBoxes().empty());
  for (int row = 0; row < Rows(); ++row) EXPECT_TRUE(view->HintCodes(row).empty()) << row;
  // Any next command, even a view toggle, replaces the outcome with Ready.
  Run(ID_VIEW_TOOLBAR);
  Frame()->OnIdleUpdateCmdUI();
  EXPECT_EQ(MessagePane(), "Ready");
}

// One row per command kind: which device, if any, answers the re-scan, and the sentence the
// message box must contain for it.
struct NotConfirmedCase {
  const char* name;
  UINT command;
  std::vector<Device> answering;
  std::string line;  // in the message box
};

TEST_F(ChangesConfirmed, ADeviceThatDoesNotShowItsChangeIsNamedWithWhatItShowsNow) {
  const NotConfirmedCase cases[] = {
      {"address kept (a wrong password)",
       ID_MODIFY_IP,
       {kLab1},
       "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01): asked for IP address 10.0.0.50, subnet mask "
       "255.255.255.0, gateway 10.0.0.1; it shows IP address 10.0.0.5, subnet mask "
       "255.255.255.0, gateway 10.0.0.1."},
      {"no answer",
       ID_MODIFY_IP,
       {},
       "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01): asked for IP address 10.0.0.50, subnet mask "
       "255.255.255.0, gateway 10.0.0.1; it did not answer."},
      {"MAC kept",
       ID_MODIFY_MAC,
       {kLab1},
       "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01): asked for MAC 00-1A-2B-3C-4D-77; it shows MAC "
       "00-1A-2B-3C-4D-01."},
      {"no restart seen",
       ID_SOFT_RESET,
       {},
       "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01): asked for a restart; it did not answer."},
      {"firmware mode not seen",
       ID_UPDATE_FIRMWARE,
       {kLab1},
       "Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01): asked for firmware-update mode; it shows Lab-1, "
       "version 1.20, as before."},
  };
  for (const NotConfirmedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty list. A fresh modal driver means the message-box count below
    // covers this case alone.
    view->Engine().Refresh();
    modal = ScriptedModalDriver{};
    AddRows({kLab1});
    Select({0});
    if (c.command == ID_MODIFY_IP) ExpectIP("10.0.0.50", "", "");
    if (c.command == ID_MODIFY_MAC) ExpectMAC("00-1A-2B-3C-4D-77");
    ExpectPassword("wrong");
    Run(c.command);
    // Scripts the answer to the not-confirmed box that the re-scan will show.
    modal.AnswerMessageBox();
    if (c.answering.empty())
      Rescan({});
    else
      Rescan({c.answering[0]});
    EXPECT_EQ(MessagePane().rfind("Changes confirmed: 0 of 1 devices. Not confirmed: ", 0), 0u)
        << MessagePane();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0],
              "Changes confirmed: 0 of 1 devices. After the new search these do not show their "
              "change:\n\n" +
                  c.line + kCauses);
    // A not-confirmed outcome is shown with the exclamation icon.
    EXPECT_EQ(modal.Prompts().back().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    if (c.answering.empty()) {
      // A device that did not answer is not listed again, so there is no row to mark.
      EXPECT_EQ(Rows(), 0);
    } else {
      ASSERT_EQ(Rows(), 1);
      EXPECT_EQ(Codes(0), kNotConfirmed);
    }
  }
}

TEST_F(ChangesConfirmed, OnlyTheUnconfirmedAreListedAndMarkedUntilTheNextRefresh) {
  AddRows({kLab1, kLab2});
  Select({0, 1});
  // Each selected device gets its own address prompt and its own password prompt, in order. Lab-1
  // gets the right password and Lab-2 the wrong one, so only Lab-1 moves.
  ExpectIP("10.0.0.50", "", "");
  ExpectPassword("right");
  ExpectIP("10.0.0.60", "", "");
  ExpectPassword("wrong");
  Run(ID_MODIFY_IP);
  modal.AnswerMessageBox();
  Rescan({kLab1Moved, kLab2});
  EXPECT_EQ(MessagePane(),
            "Changes confirmed: 1 of 2 devices. Not confirmed: Lab-2 (10.0.0.6, "
            "00-1A-2B-3C-4D-02). Confirmed: Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01).");
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0].find("Lab-1 ("), std::string::npos) << "Lab-1 is confirmed";
  // The asked-for mask and gateway are Lab-2's own, because the prompt's fields were left empty.
  EXPECT_NE(MessageBoxes()[0].find("Lab-2 (10.0.0.6, 00-1A-2B-3C-4D-02): asked for IP address "
                                   "10.0.0.60, subnet mask 255.255.0.0, gateway 10.0.0.254; it "
                                   "shows IP address 10.0.0.6"),
            std::string::npos);

  const int lab2 = FindRow(kLab2.ip);
  EXPECT_EQ(Codes(lab2), kNotConfirmed);
  EXPECT_TRUE(view->HintCodes(FindRow(kLab1Moved.ip)).empty());
  const std::string sentence =
      "Not confirmed: this device does not show the change that was sent to it (a wrong "
      "password, a restart still under way, or another network).";
  EXPECT_EQ(view->HintText(lab2), sentence);
  // The keyboard's way to the reason: the focused row's hints in the message pane.
  List().SetItemState(lab2, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(MessagePane(), sentence);
  List().SetItemState(FindRow(kLab1Moved.ip), LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(MessagePane().rfind("Changes confirmed: 1 of 2 devices.", 0), 0u)
      << "the outcome stands again until the next command: " << MessagePane();

  // Refresh empties the list. A row heard again afterwards starts with no marks.
  Run(ID_REFRESH);
  AddRows({kLab2});
  EXPECT_TRUE(view->HintCodes(0).empty()) << "the mark lasts until the next Refresh";
}

TEST_F(ChangesConfirmed, ASlowDeviceIsCheckedToTheEndWhileKeepWatchingRuns) {
  auto answer = [this](const Device& d) {
    DatagramInfo where;
    where.interfaceIndex = kEth0;
    where.localAddr = 0x0A000064u;
    ASSERT_TRUE(network.Inject(4000, Reply(d), where)) << d.name;
    network.Deliver();
  };
  for (const bool watching : {false, true}) {
    SCOPED_TRACE(watching ? "Keep Watching on" : "Keep Watching off");
    view->Engine().Refresh();
    modal = ScriptedModalDriver{};
    // Toggles Keep Watching only when its current state differs from the one this pass wants.
    if ((view->Watched() != nullptr) != watching) Run(ID_VIEW_KEEP_WATCHING);
    if (watching) {
      // The command goes out so that a round of the watch falls 3 seconds into the re-scan.
      std::uint64_t due = clock.DueAt(view->m_hWnd, CTarvexView::TIMER_WATCH);
      if (due < clock.NowMs() + 5000) {
        clock.Advance(due - clock.NowMs());
        due += 10000;
      }
      clock.Advance(due - 5000 - clock.NowMs());
    }
    AddRows({kLab1, kLab2});
    Select({FindRow(kLab1.ip)});
    ExpectIP("10.0.0.50", "", "");
    ExpectPassword("pw");
    Run(ID_MODIFY_IP);
    // The re-scan starts here. Lab-2 answers 1 s in, and Lab-1 answers at its new address 8 s in.
    clock.Advance(RescanDue() - clock.NowMs());
    clock.Advance(1000);
    answer(kLab2);
    // It restarts slowly: at its new address 8 seconds into the re-scan.
    clock.Advance(7000);
    answer(kLab1Moved);
    // At most four discovery steps, stopping once the re-scan's discovery releases port 4000.
    for (int step = 0; step < 4 && network.IsBound(4000); ++step)
      clock.Advance(CTarvexView::DISCOVERY_STEP_MS);
    // Only Lab-1 was changed, so "1 of 1" also shows that the watch round did not cut the check
    // short.
    EXPECT_EQ(MessagePane().rfind("Changes confirmed: 1 of 1 devices.", 0), 0u) << MessagePane();
    EXPECT_TRUE(MessageBoxes().empty()) << MessageBoxes().front();
  }
}

TEST_F(ChangesConfirmed, ASendTheSystemDoesNotTakeIsToldAndNotLookedFor) {
  constexpr int kEth1 = 5;
  network.SetInterfaces(
      {Interface(kEth0, "eth0", 0x0A000064u, 24), Interface(kEth1, "eth1", 0x0A010064u, 24)});
  AddRows({kLab1}, kEth0);
  AddRows({kLab2}, kEth1);
  Select({0, 1});
  // Paced: the engine waits before the second datagram, and meanwhile eth1 goes down.
  view->Engine().SetMaxRate(10);
  sleepWatch.onSleep = [this] {
    // The final false argument takes eth1 down, so Lab-2's datagram is refused by the system.
    network.SetInterfaces({Interface(kEth0, "eth0", 0x0A000064u, 24),
                           Interface(kEth1, "eth1", 0x0A010064u, 24, false)});
  };
  ExpectPassword("one");
  ExpectPassword("two");
  modal.AnswerMessageBox();
  Run(ID_SOFT_RESET);
  // Cleared so that later sleeps leave the interfaces alone.
  sleepWatch.onSleep = nullptr;
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(MessageBoxes()[0],
            "The command for Lab-2 (10.0.0.6, 00-1A-2B-3C-4D-02) could not be sent: the system "
            "did not take the datagram. Nothing reached the device.");
  // Lab-2 was never sent anything, so it is left out of the count.
  Rescan({kLab1});
  EXPECT_EQ(MessagePane(),
            "Changes confirmed: 1 of 1 devices. Confirmed: Lab-1 (10.0.0.5, 00-1A-2B-3C-4D-01).")
      << "only what went is looked for";
}

TEST_F(ChangesConfirmed, EveryDatagramAndEveryOutcomeIsALineOfTheLogWithoutThePassword) {
  AddRows({kLab1});
  Select({0});
  // Changing the mask as well as the IP makes a second datagram. With the one check line, that
  // gives three log lines.
  ExpectIP("10.0.0.50", "255.255.0.0", "");
  ExpectPassword("Pw-9xyz");
  Run(ID_MODIFY_IP);
  modal.AnswerMessageBox();
  // The re-scan shows the new IP with the old mask, so the change is logged as not confirmed.
  Rescan({kLab1Moved});  // the mask did not take
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 3u);
  for (const std::string& line : log) {
    // The password must not appear on any line, including the lines for the datagrams that carried
    // it.
    EXPECT_EQ(line.find("Pw-9xyz"), std::string::npos) << line;
    EXPECT_NE(line.find("\"interface\":"), std::string::npos) << line;
    EXPECT_NE(line.find("\"target\":{\"name\":\"Lab-1\",\"mac\":\"00-1A-2B-3C-4D-01\""),
              std::string::npos)
        << line;
  }
  EXPECT_NE(log[0].find("\"event\":\"sent\",\"interface\":\"eth0\",\"command\":\"set-ip\""),
            std::string::npos);
  EXPECT_NE(log[1].find("\"command\":\"set-mask\""), std::string::npos);
  EXPECT_NE(log[2].find("\"event\":\"checked\""), std::string::npos);
  EXPECT_NE(log[2].find("\"result\":\"not-confirmed\""), std::string::npos);
}

}  // namespace
}  // namespace commandtest
