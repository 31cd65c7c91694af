// A password typed for a device command lives only as long as it must: the password dialog
// leaves no copy in its own memory, the datagrams handed to the socket are wiped after the
// send, and the whole command writes nothing that holds it (output, messages, the command
// log); the one copy that leaves is the one on the wire. From the moment the dialog is made, before
// a key is typed, the process is not dumpable, and stays so.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "command_fixture.h"
#include "dialogs/CInputPasswordDlg.h"
#include "engine/CListSocket.h"
#include "res/ResourceIds.h"
#include "view/commands/CommandSupport.h"

namespace commandtest {
namespace {

const std::string kPassword = "S3cr#t!x";

bool Holds(const void* data, std::size_t size, const std::string& secret) {
  const char* begin = static_cast<const char*>(data);
  return std::search(begin, begin + size, secret.begin(), secret.end()) != begin + size;
}

class Secrets : public CommandTest {};

TEST_F(Secrets, PasswordDialogLeavesNoCopyInItsMemoryWhenItGoes) {
  // The dialog lives in storage the test owns, so its bytes can be read after it has gone.
  alignas(CInputPasswordDlg) unsigned char storage[sizeof(CInputPasswordDlg)] = {};
  auto* dlg = new (storage) CInputPasswordDlg;
  ExpectPassword(kPassword);
  ASSERT_EQ(dlg->DoModal(), IDOK);
  ASSERT_EQ(dlg->m_strPassword, kPassword);
  ASSERT_TRUE(Holds(storage, sizeof storage, kPassword))
      << "a short password sits inside the dialog object; else this test proves nothing";
  dlg->~CInputPasswordDlg();
  EXPECT_FALSE(Holds(storage, sizeof storage, kPassword));
}

TEST_F(Secrets, SentDatagramsAreWipedAndOnlyTheWireCarriesThePassword) {
  const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
  std::vector<DEVICE_PACKET> datagrams{MakeDeviceCommand(DEVICE_CMD_SOFT_RESET, mac, {}),
                                       MakeDeviceCommand(DEVICE_CMD_FIRMWARE_UPDATE, mac, {})};
  AddRows({kLab1});
  Select({0});
  CommandSupport support(*view);
  ExpectPassword(kPassword);
  ASSERT_EQ(support.SendWithPassword(datagrams, support.ChosenDevices().at(0).target), 2u);
  const DEVICE_PACKET zero{};
  for (const DEVICE_PACKET& d : datagrams)
    EXPECT_EQ(std::memcmp(&d, &zero, sizeof d), 0) << "a datagram was not wiped";
  const std::vector<Bytes> sent = CommandsSent();
  ASSERT_EQ(sent.size(), 2u);
  for (const Bytes& d : sent) EXPECT_TRUE(Holds(d.data(), d.size(), kPassword));
}

TEST_F(Secrets, ASocketThatCannotBeMadeAsksNoPasswordAndStillWipesTheDatagrams) {
  view->Engine().Socket().Close();
  network.SetPortTaken(4000);
  modal.AnswerMessageBox();
  const BYTE mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x01};
  std::vector<DEVICE_PACKET> datagrams{
      MakeDeviceCommand(DEVICE_CMD_FIRMWARE_UPDATE, mac, kPassword)};
  AddRows({kLab1});
  Select({0});
  CommandSupport support(*view);
  EXPECT_EQ(support.SendWithPassword(datagrams, support.ChosenDevices().at(0).target), 0u);
  EXPECT_FALSE(Holds(datagrams.data(), sizeof(DEVICE_PACKET), kPassword));
  EXPECT_TRUE(Shown(IDD_PASSWORD).empty());
  EXPECT_TRUE(CommandsSent().empty());
}

TEST_F(Secrets, CommandsWriteThePasswordNowhereButOnTheWire) {
  // Runs a command with its dialogs scripted, with standard output and error captured.
  auto run = [this](UINT command, const std::function<void()>& script) {
    if (Rows() == 0) {
      AddRows({kLab1, kLab2});
      Select({0, 1});
    }
    script();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Run(command);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find(kPassword), std::string::npos);
    EXPECT_EQ(err.find(kPassword), std::string::npos);
  };
  run(ID_SOFT_RESET, [this] {
    ExpectPassword(kPassword);
    ExpectPassword(kPassword);
  });
  run(ID_MODIFY_MAC, [this] {
    for (const char* mac : {"00-1A-2B-3C-4D-11", "00-1A-2B-3C-4D-12"}) {
      ExpectMAC(mac);
      ExpectPassword(kPassword);
    }
  });
  for (const ScriptedModalDriver::Prompt& p : modal.Prompts()) {
    EXPECT_EQ(p.text.find(kPassword), std::string::npos);
    for (const ScriptedModalDriver::ShownControl& c : p.controls)
      EXPECT_EQ(c.text.find(kPassword), std::string::npos) << "control " << c.id;
  }
  const std::vector<Bytes> sent = CommandsSent();
  ASSERT_EQ(sent.size(), 4u);
  for (const Bytes& d : sent) EXPECT_TRUE(Holds(d.data(), d.size(), kPassword));
  // The command log has a line for each datagram, and no password.
  const std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 4u);
  for (const std::string& line : log) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

// In a child process of its own, so that the test starts dumpable whatever ran before it.
TEST_F(Secrets, NoCoreDumpFromTheMomentThePasswordDialogIsMadeAndAfter) {
  AddRows({kLab1});
  Select({0});
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    int status = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1 ? 0 : 1;
    modal.ExpectDialog(IDD_PASSWORD, [&status](CDialog& d) {
      if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) status |= 2;  // before the first key
      User::Type(d, IDC_PASSWORD, kPassword);
      if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) status |= 4;
      User::PressKey(d, VK_RETURN);
    });
    Run(ID_SOFT_RESET);
    if (CommandsSent().size() != 1) status |= 8;
    if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) != 0) status |= 16;  // after the command too
    ::_exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 dumpable at first, 2 before typing, 4 while typing, "
                                       "8 nothing sent, 16 after the command";
}

}  // namespace
}  // namespace commandtest
