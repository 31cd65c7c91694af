// Assign Addresses: the selected devices get addresses from a first one on, previewed by the
// plan engine; only what the user saw is sent, with one password for all, after the undo plan;
// the dialog tells the progress and then each device's checked result.
#include <fstream>
#include <sstream>

#include "command_env.h"
#include "command_fixture.h"
#include "dialogs/CAssignAddressesDlg.h"
#include "platform/afx/CListView.h"
#include "res/ResourceIds.h"

namespace commandtest {
namespace {

// Two new devices at one factory address, and one that has 10.0.0.20 already.
const Device kNew1{"New-1", "10.0.0.254", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-01", "1.20"};
const Device kNew2{"New-2", "10.0.0.254", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-02", "1.20"};
const Device kOld{"Old-3", "10.0.0.20", "255.255.255.0", "10.0.0.1", "00-1A-2B-00-00-03", "1.20"};

class AssignAddresses : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    env.Set("XDG_STATE_HOME", state.Path());
    // New-2 first: the plan gives addresses in MAC order all the same.
    for (const Device& d : {kNew2, kNew1, kOld}) Hear(d);
  }
  void Hear(const Device& d) {
    DatagramInfo where;
    where.interfaceIndex = kEth0;
    where.localAddr = 0x0A000064u;
    const Bytes reply = Reply(d);
    view->AddDeviceRow(reply.data(), where);
  }
  int RowOf(const char* name) {
    for (int row = 0; row < Rows(); ++row)
      if (List().GetItemText(row, 0) == name) return row;
    return -1;
  }
  static void SetAddress(CDialog& d, int id, BYTE a, BYTE b, BYTE c, BYTE e) {
    ::SendMessage(::GetDlgItem(d.m_hWnd, id), IPM_SETADDRESS, 0, MAKEIPADDRESS(a, b, c, e));
  }
  static std::vector<std::string> Table(CDialog& d) {
    CListCtrl table(::GetDlgItem(d.m_hWnd, IDC_ASSIGN_LIST));
    std::vector<std::string> rows;
    for (int row = 0; row < table.GetItemCount(); ++row) {
      std::string line;
      for (int c = 0; c < 5; ++c) line += (c ? "|" : "") + table.GetItemText(row, c);
      rows.push_back(line);
    }
    return rows;
  }
  std::string UndoPlan() const {
    std::ifstream in(UndoPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string UndoPath() const {
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(state.Path() + "/lanorix", none))
      if (entry.path().filename().string().rfind("undo-", 0) == 0) return entry.path().string();
    return {};
  }

  ScratchDir state;
  ScopedEnv env;
};

TEST_F(AssignAddresses, PreviewOnePasswordProgressAndTheCheckedResult) {
  Select({RowOf("New-1"), RowOf("New-2")});
  modal.ExpectDialog(IDD_ASSIGN_ADDRESSES, [this](CDialog& d) {
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_MASK), "255.255.255.0");
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_GATEWAY), "...") << "no factory gateway offered";
    SetAddress(d, IDC_ASSIGN_GATEWAY, 10, 0, 0, 1);
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 20);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    // 10.0.0.20 is Old-3's: the two get the next ones, in MAC order.
    EXPECT_EQ(Table(d),
              (std::vector<std::string>{"New-1|00-1A-2B-00-00-01|10.0.0.254|10.0.0.21|",
                                        "New-2|00-1A-2B-00-00-02|10.0.0.254|10.0.0.22|"}));
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS),
              "2 devices, 2 to change. Assign sends it; nothing has been sent yet.");
    EXPECT_TRUE(network.Sent().empty());

    ExpectPassword("pw");
    User::Click(d, IDC_ASSIGN_SEND);
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS), "Sending 1 of 2 datagrams...");
    clock.Advance(100);
    // The second went, and the check began at once.
    EXPECT_EQ(CommandsSent().size(), 2u);
    clock.Advance(2000);
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS),
              "Checking the devices: discovery 1 of at most 3...");
    // New-1 took its address; New-2 did not (a wrong password, say).
    Device took = kNew1;
    took.ip = "10.0.0.21";
    Hear(took);
    Hear(kNew2);
    // New-2 is looked for until the check's bound; the device that failed comes first, and the
    // end names it.
    clock.Advance(20000);
    const std::vector<std::string> table = Table(d);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].rfind("New-2|00-1A-2B-00-00-02|10.0.0.254|10.0.0.22|not-confirmed: shows "
                             "New-2 10.0.0.254",
                             0),
              0u)
        << table[0];
    EXPECT_EQ(table[1], "New-1|00-1A-2B-00-00-01|10.0.0.254|10.0.0.21|verified");
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS),
              "1 of 2 devices verified. Not verified: New-2 (00-1A-2B-00-00-02).");
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_UNDO), "Undo plan: " + UndoPath());
    // The focus left the buttons that went grey for Close: Enter or Escape closes.
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(d.m_hWnd, IDCANCEL));
    User::PressKey(d, VK_ESCAPE);
  });
  Run(ID_ASSIGN_ADDRESSES);

  ASSERT_EQ(Shown(IDD_PASSWORD).size(), 1u) << "one password for all";
  // The prompt says what the password is for.
  EXPECT_EQ(Shown(IDD_PASSWORD)[0]->ControlText(IDC_DEVICE),
            "Assign Addresses\n2 devices to change");
  const std::initializer_list<std::pair<std::size_t, Bytes>> common = {
      {8, {255, 255, 255, 0}}, {35, {10, 0, 0, 1}}, {42, Text("pw")}};
  std::vector<Bytes> expected{Datagram(':', common), Datagram(':', common)};
  for (std::size_t k = 0; k < 2; ++k) {
    const Bytes ip{10, 0, 0, static_cast<std::uint8_t>(21 + k)};
    std::copy(ip.begin(), ip.end(), expected[k].begin() + 4);
    const Bytes mac{0x00, 0x1A, 0x2B, 0x00, 0x00, static_cast<std::uint8_t>(1 + k)};
    std::copy(mac.begin(), mac.end(), expected[k].begin() + 12);
  }
  EXPECT_EQ(CommandsSent(), expected);
  EXPECT_EQ(UndoPlan(),
            "mac,ip,mask,gateway,name,restore\r\n"
            "00-1A-2B-00-00-01,10.0.0.254,255.255.255.0,10.0.0.1,New-1,yes\r\n"
            "00-1A-2B-00-00-02,10.0.0.254,255.255.255.0,10.0.0.1,New-2,yes\r\n");
}

TEST_F(AssignAddresses, OnlyWhatWasPreviewedIsSentAndARefusalSendsNothing) {
  Select({RowOf("New-1"), RowOf("New-2")});
  modal.ExpectDialog(IDD_ASSIGN_ADDRESSES, [this](CDialog& d) {
    // Assign without a preview shows one and asks again.
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 30);
    User::Click(d, IDC_ASSIGN_SEND);
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS).rfind("The addresses differ from the preview", 0),
              0u);
    EXPECT_EQ(Table(d).size(), 2u);
    // Too few addresses before the end of the network: refused, nothing asked.
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 253);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    EXPECT_TRUE(Table(d).empty()) << "the old preview is not left to be taken for this one";
    User::Click(d, IDC_ASSIGN_SEND);
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS),
              "Nothing can be sent: the range 10.0.0.253-10.0.0.255 has 1 free address for 2 "
              "devices");
    EXPECT_TRUE(Table(d).empty());
    // A mask that is none.
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 30);
    SetAddress(d, IDC_ASSIGN_MASK, 255, 0, 255, 0);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS).rfind("Nothing can be sent: The subnet mask", 0),
              0u);
    EXPECT_TRUE(Table(d).empty());
    // The password asked for and not given.
    SetAddress(d, IDC_ASSIGN_MASK, 255, 255, 255, 0);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    ExpectCancel(IDD_PASSWORD);
    User::Click(d, IDC_ASSIGN_SEND);
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS), "No password was given: nothing was sent.");
    User::Click(d, IDCANCEL);
  });
  Run(ID_ASSIGN_ADDRESSES);
  EXPECT_TRUE(CommandsSent().empty());
  EXPECT_EQ(UndoPath(), "") << "no undo plan without a change";
}

TEST_F(AssignAddresses, NoUndoPlanMeansNothingIsSent) {
  env.Set("XDG_STATE_HOME", "/proc/no-such-folder");
  Select({RowOf("New-1")});
  modal.ExpectDialog(IDD_ASSIGN_ADDRESSES, [this](CDialog& d) {
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 30);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    ExpectPassword("pw");
    modal.AnswerMessageBox();
    User::Click(d, IDC_ASSIGN_SEND);
    EXPECT_EQ(
        User::Text(d, IDC_ASSIGN_STATUS)
            .rfind("The undo plan could not be written to /proc/no-such-folder/lanorix/undo-", 0),
        0u)
        << User::Text(d, IDC_ASSIGN_STATUS);
    User::Click(d, IDCANCEL);
  });
  Run(ID_ASSIGN_ADDRESSES);
  EXPECT_TRUE(CommandsSent().empty());
  ASSERT_EQ(MessageBoxes().size(), 1u);
}

TEST_F(AssignAddresses, CloseWhileItRunsAsksAndMarksWhatWasSent) {
  Select({RowOf("New-1"), RowOf("New-2")});
  modal.ExpectDialog(IDD_ASSIGN_ADDRESSES, [this](CDialog& d) {
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 30);
    SetAddress(d, IDC_ASSIGN_GATEWAY, 10, 0, 0, 1);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    ExpectPassword("pw");
    User::Click(d, IDC_ASSIGN_SEND);
    // Asked, and not stopped: the run goes on.
    modal.AnswerMessageBox(IDNO);
    User::Click(d, IDCANCEL);
    EXPECT_FALSE(d.IsModalEnded());
    EXPECT_EQ(User::Text(d, IDC_ASSIGN_STATUS), "Sending 1 of 2 datagrams...");
    modal.AnswerMessageBox(IDYES);
    User::Click(d, IDCANCEL);
    EXPECT_FALSE(d.IsModalEnded()) << "the dialog shows what is known before it closes";
    const std::vector<std::string> table = Table(d);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].rfind("New-1|00-1A-2B-00-00-01|10.0.0.254|10.0.0.30|not-confirmed: sent, "
                             "not checked: interrupted",
                             0),
              0u)
        << table[0];
    EXPECT_EQ(
        table[1].rfind("New-2|00-1A-2B-00-00-02|10.0.0.254|10.0.0.31|not-sent: interrupted", 0), 0u)
        << table[1];
    EXPECT_NE(User::Text(d, IDC_ASSIGN_STATUS)
                  .find("Not verified: New-1 (00-1A-2B-00-00-01), "
                        "New-2 (00-1A-2B-00-00-02). Stopped."),
              std::string::npos)
        << User::Text(d, IDC_ASSIGN_STATUS);
    clock.Advance(5000);
    User::Click(d, IDCANCEL);
  });
  Run(ID_ASSIGN_ADDRESSES);
  EXPECT_EQ(CommandsSent().size(), 1u);
  ASSERT_EQ(MessageBoxes().size(), 2u);
  // The device that was sent its address is marked in the list; the other was sent nothing.
  const auto marked = [this](const char* name) {
    for (const char* code : view->HintCodes(RowOf(name)))
      if (std::string(code) == "not-confirmed") return true;
    return false;
  };
  EXPECT_TRUE(marked("New-1"));
  EXPECT_FALSE(marked("New-2"));
}

TEST_F(AssignAddresses, ABlankGatewayIsNoneAndWarnsOfNothing) {
  Select({RowOf("New-1")});
  modal.ExpectDialog(IDD_ASSIGN_ADDRESSES, [this](CDialog& d) {
    SetAddress(d, IDC_ASSIGN_FIRST, 10, 0, 0, 40);
    User::Click(d, IDC_ASSIGN_PREVIEW);
    EXPECT_EQ(Table(d),
              (std::vector<std::string>{"New-1|00-1A-2B-00-00-01|10.0.0.254|10.0.0.40|"}));
    User::Click(d, IDCANCEL);
  });
  Run(ID_ASSIGN_ADDRESSES);
}

}  // namespace
}  // namespace commandtest
