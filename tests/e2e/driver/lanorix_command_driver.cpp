// lanorix_command_driver: the end-to-end tests' user of the device commands. It runs the
// program's own application object on the real services (Qt timers, UDP, offscreen window),
// waits for the first discovery to list a target device, selects its row, runs one device
// command with its dialogs answered by script, and reports what the list shows afterwards:
//
//   listed <ms> <name> <ip> <mask> <gateway> <mac> <version>   rows when the target was found
//   status <text>          the status bar's online count, after the rows
//   command <ms>           the command ran (ms: how long it held the thread)
//   emptied <ms>           the list was found empty after the command
//   rescan <ms> <name> <ip> <mask> <gateway> <mac> <version>   rows of the re-scan
//   inserted <row> <name> <ip>   a reply sorted in above the chosen rows (--insert-above)
//   pane <text>            the message pane once it says whether the changes took
//   prompts <n>            dialogs and message boxes shown
//   message <text>         each message box's text
//   device <n> <text>      the device named by the n-th dialog (its first lines, one line)
//
// Times are milliseconds since the command started. The default broadcast 255.255.255.255
// needs --in-test-namespace, as with the probe.
//
// --command none runs no command: the rows and the count are printed once the discovery
// window has closed. --go-file PATH holds the command, after the rows are printed, until PATH
// exists (the test changes the network meanwhile). --unreachable (or --refused) expects one
// message box instead of the command's dialogs. --target and --password may be given more than
// once: every target's row is selected, and the passwords answer the devices' prompts in the
// list's order. --insert-above, in the first dialog, asks the devices again through the
// program's own socket and waits until a reply is sorted in above the chosen rows.
// --ip-text TEXT puts TEXT into the IP address field as it is (fields may be blank), expects
// the refusal and cancels. --confirm ends the run once the message pane says how many changes
// took (at the latest --after ms after the command); --unconfirmed answers the message box that
// names the devices whose change did not take.
#include <arpa/inet.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CTarvexApp.h"
#include "engine/EngineSettings.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CListView.h"
#include "platform/afx/CStatusBar.h"
#include "platform/qt/QtDatagramNetwork.h"
#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtTimerService.h"
#include "platform/testing/ScriptedModalDriver.h"
#include "protocol/DevicePacket.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "view/CTarvexView.h"

namespace {

const char kHelp[] =
    "usage: lanorix_command_driver\n"
    "         --command modify-ip|modify-mac|soft-reset|update-firmware|none\n"
    "         --target IP... [--new-ip IP] [--new-mask IP] [--new-gateway IP]\n"
    "         [--ip-text TEXT] [--new-mac MAC] [--password TEXT...] [--after MS]\n"
    "         [--find-within MS] [--go-file PATH] [--unreachable] [--refused]\n"
    "         [--insert-above] [--confirm] [--unconfirmed] [--broadcast ADDR]\n"
    "         [--device-port N] [--local-port N] [--in-test-namespace]\n"
    "Finds the device whose row shows IP, selects it, runs the command answering its dialogs,\n"
    "and prints the rows of the re-scan MS milliseconds after the command (default 4000).\n";

struct Options {
  std::string command;
  std::vector<std::string> targets;
  std::string newIp;
  std::string newMask;
  std::string newGateway;
  std::string ipText;
  std::string newMac;
  std::vector<std::string> passwords;
  bool insertAbove = false;
  bool confirm = false;
  bool unconfirmed = false;
  long afterMs = 4000;
  long findWithinMs = 8000;
  std::string goFile;
  bool unreachable = false;
  bool inNamespace = false;
};

bool ParseLong(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  EngineSettings& sockets = EngineSettings::Process();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--in-test-namespace") {
      o.inNamespace = true;
      continue;
    }
    if (a == "--unreachable" || a == "--refused") {
      o.unreachable = true;
      continue;
    }
    if (a == "--insert-above" || a == "--confirm" || a == "--unconfirmed") {
      (a == "--insert-above" ? o.insertAbove : a == "--confirm" ? o.confirm : o.unconfirmed) = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) continue;  // Qt's own options
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    long n = 0;
    if (a == "--command") {
      o.command = v;
    } else if (a == "--target") {
      o.targets.emplace_back(v);
    } else if (a == "--new-ip") {
      o.newIp = v;
    } else if (a == "--new-mask") {
      o.newMask = v;
    } else if (a == "--new-gateway") {
      o.newGateway = v;
    } else if (a == "--ip-text") {
      o.ipText = v;
    } else if (a == "--new-mac") {
      o.newMac = v;
    } else if (a == "--go-file") {
      o.goFile = v;
    } else if (a == "--password") {
      o.passwords.emplace_back(v);
    } else if (a == "--after" && ParseLong(v, 0, 60000, n)) {
      o.afterMs = n;
    } else if (a == "--find-within" && ParseLong(v, 0, 60000, n)) {
      o.findWithinMs = n;
    } else if (a == "--device-port" && ParseLong(v, 1, 65535, n)) {
      sockets.devicePort = static_cast<std::uint16_t>(n);
    } else if (a == "--local-port" && ParseLong(v, 1, 65535, n)) {
      sockets.localPort = static_cast<std::uint16_t>(n);
    } else if (a == "--broadcast") {
      in_addr addr{};
      if (inet_pton(AF_INET, v, &addr) != 1) return false;
      sockets.broadcastAddress = ntohl(addr.s_addr);
    } else {
      return false;
    }
  }
  return !o.command.empty() && !o.targets.empty();
}

UINT CommandId(const std::string& name) {
  if (name == "modify-ip") return ID_MODIFY_IP;
  if (name == "modify-mac") return ID_MODIFY_MAC;
  if (name == "soft-reset") return ID_SOFT_RESET;
  if (name == "update-firmware") return ID_UPDATE_FIRMWARE;
  if (name == "none") return ID_REFRESH;  // never sent: a stand-in for "known"
  return 0;
}

// A reply sorted in above the chosen rows while the first dialog is open: the devices are asked
// again through the program's own socket, and the events run until a new row comes above them.
void InsertAbove(CTarvexView& view) {
  CListCtrl& list = view.GetListCtrl();
  const int before = list.GetItemCount();
  view.Engine().EnsureSocket();
  BYTE request[DEVICE_PACKET_SIZE] = {};
  MakeDiscoveryRequest().Write(request);
  const EngineSettings& settings = EngineSettings::Process();
  view.Engine().Socket().Socket().SendTo(request, sizeof request, settings.broadcastAddress,
                                         settings.devicePort);
  QElapsedTimer waited;
  waited.start();
  while (list.GetItemCount() == before && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Every row now above the first chosen one.
  const int firstChosen = list.GetNextItem(-1, LVNI_SELECTED);
  for (int row = 0; row < firstChosen; ++row)
    std::printf("inserted %d %s %s\n", row, list.GetItemText(row, 0).c_str(),
                list.GetItemText(row, 1).c_str());
  std::fflush(stdout);
}

// The dialogs of the command, answered as a user would, one device after another.
void Script(ScriptedModalDriver& modal, const Options& o, CTarvexView& view) {
  using User = ScriptedModalDriver;
  if (o.unreachable) {
    modal.AnswerMessageBox(IDOK);
    return;
  }
  if (o.command == "modify-ip" && !o.ipText.empty()) {
    const std::string text = o.ipText;
    modal.ExpectDialog(9, [text](CDialog& d) {
      User::SetText(d, 1000, text);
      User::Click(d, IDOK);  // refused: the message box
      User::Click(d, IDCANCEL);
    });
    modal.AnswerMessageBox(IDOK);
    return;
  }
  const std::size_t devices = o.targets.size();
  for (std::size_t i = 0; i < devices; ++i) {
    const bool first = i == 0 && o.insertAbove;
    auto meanwhile = [first, &view] {
      if (first) InsertAbove(view);
    };
    if (o.command == "modify-ip") {
      const std::string fields[] = {o.newIp, o.newMask, o.newGateway};
      modal.ExpectDialog(9, [fields, meanwhile](CDialog& d) {
        meanwhile();
        for (int f = 0; f < 3; ++f)
          if (!fields[f].empty()) User::Type(d, 1000 + f, fields[f]);
        User::Click(d, IDOK);
      });
    } else if (o.command == "modify-mac") {
      const std::string mac = o.newMac;
      modal.ExpectDialog(152, [mac, meanwhile](CDialog& d) {
        meanwhile();
        User::Type(d, 1004, mac);  // the field's text is selected: typing replaces it
        User::Click(d, IDOK);
      });
    }
    const bool dialogBefore = o.command == "modify-ip" || o.command == "modify-mac";
    const std::string password = i < o.passwords.size() ? o.passwords[i] : std::string();
    modal.ExpectDialog(146, [password, meanwhile, dialogBefore](CDialog& d) {
      if (!dialogBefore) meanwhile();
      User::Type(d, 1001, password);
      User::Click(d, IDOK);
    });
  }
  if (o.unconfirmed) modal.AnswerMessageBox(IDOK);
}

void PrintRows(const char* label, long ms, CListCtrl& list, CFrameWnd& frame) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::string line = std::string(label) + " " + std::to_string(ms);
    for (int col = 0; col < 6; ++col) line += " " + list.GetItemText(row, col);
    std::printf("%s\n", line.c_str());
  }
  if (CStatusBar* bar = frame.GetMessageBar())
    std::printf("status %s\n", bar->GetPaneText(bar->CommandToIndex(ID_INDICATOR_EXT)).c_str());
  std::fflush(stdout);
}

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

int FindRow(CListCtrl& list, const std::string& ip) {
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemText(row, 1) == ip) return row;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options) || CommandId(options.command) == 0) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  if (EngineSettings::Process().broadcastAddress == 0xFFFFFFFFu && !options.inNamespace) {
    std::fprintf(stderr,
                 "lanorix_command_driver: refusing to broadcast to 255.255.255.255 outside a "
                 "test namespace (give --in-test-namespace, or --broadcast 127.255.255.255)\n");
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);

  QtTimerService timers;
  QtDatagramNetwork network;
  ScriptedModalDriver modal;
  QtDesktopService desktop;
  ScopedServices services({&timers, &network, &modal, &desktop});
  RegisterProgramResources();

  int exitCode = 1;
  {
    CTarvexApp app;
    app.m_onQuit = [](int code) { QCoreApplication::exit(code); };
    if (!app.InitInstance()) {
      std::fprintf(stderr, "lanorix_command_driver: the program did not start\n");
      return 1;
    }
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CTarvexView*>(frame ? frame->GetActiveView() : nullptr);
    if (view == nullptr) return 1;
    auto window = std::make_unique<QtFrameWindow>(*frame);
    CListCtrl& list = view->GetListCtrl();

    QElapsedTimer sinceStart;
    sinceStart.start();
    QElapsedTimer sinceCommand;
    bool commandRun = false;
    bool listed = false;
    bool emptied = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!commandRun) {
        std::vector<int> rows;
        for (const std::string& target : options.targets) rows.push_back(FindRow(list, target));
        if (std::find(rows.begin(), rows.end(), -1) != rows.end()) {
          if (sinceStart.elapsed() > options.findWithinMs) {
            std::printf("target %s not listed\n",
                        options
                            .targets[static_cast<std::size_t>(
                                std::find(rows.begin(), rows.end(), -1) - rows.begin())]
                            .c_str());
            PrintRows("listed", 0, list, *frame);
            QCoreApplication::exit(3);
          }
          return;
        }
        if (options.command == "none") {
          // Every reply is in once the discovery window has closed.
          if (view->HasEngine() && view->Engine().SocketOpen()) return;
          PrintRows("listed", 0, list, *frame);
          QCoreApplication::exit(0);
          return;
        }
        if (!listed) {
          listed = true;
          PrintRows("listed", 0, list, *frame);
        }
        if (!options.goFile.empty() && !Exists(options.goFile)) return;
        for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        Script(modal, options, *view);
        commandRun = true;
        sinceCommand.start();
        frame->SendMessage(WM_COMMAND, CommandId(options.command), 0);
        std::printf("command %lld\n", static_cast<long long>(sinceCommand.elapsed()));
        std::fflush(stdout);
        return;
      }
      const long ms = static_cast<long>(sinceCommand.elapsed());
      if (!emptied && list.GetItemCount() == 0) {
        emptied = true;
        std::printf("emptied %ld\n", ms);
        std::fflush(stdout);
      }
      CStatusBar* bar = frame->GetMessageBar();
      const std::string pane = bar != nullptr ? bar->GetPaneText(0) : std::string();
      const bool confirmed = pane.rfind("Changes confirmed:", 0) == 0;
      if (ms >= options.afterMs || (options.confirm && confirmed)) {
        PrintRows("rescan", ms, list, *frame);
        if (confirmed) std::printf("pane %s\n", pane.c_str());
        QCoreApplication::exit(0);
      }
    });
    poll.start(50);
    exitCode = QApplication::exec();
    poll.stop();
    std::printf("prompts %zu\n", modal.Prompts().size());
    int dialog = 0;
    for (const ScriptedModalDriver::Prompt& p : modal.Prompts()) {
      if (p.kind == ScriptedModalDriver::Prompt::Kind::MessageBox)
        std::printf("message %s\n", p.text.c_str());
      if (p.kind != ScriptedModalDriver::Prompt::Kind::Dialog) continue;
      std::string device = p.ControlText(IDC_DEVICE);
      std::replace(device.begin(), device.end(), '\n', ' ');
      std::printf("device %d %s\n", ++dialog, device.c_str());
    }
    for (const std::string& e : modal.Errors()) std::printf("error %s\n", e.c_str());
    if (!modal.Errors().empty() || modal.PendingSteps() != 0) exitCode = exitCode ? exitCode : 4;
    window.reset();
    app.ExitInstance();
  }
  return exitCode;
}
