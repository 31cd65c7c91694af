// Lanorix: finds device servers on the local segment and configures them.
// Reads the command line, wires the Qt services into the platform layer, runs the application
// object and the event loop. With --demo it starts the device simulator on loopback first.
#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "LanorixVersion.h"
#include "app/CMainFrame.h"
#include "app/CTarvexApp.h"
#include "engine/EngineSettings.h"
#include "export/ExportFormats.h"
#include "platform/afx/CListView.h"
#include "platform/posix/IniProfileStore.h"
#include "platform/posix/ProgramLauncherPosix.h"
#include "platform/qt/QtClipboardService.h"
#include "platform/qt/QtDatagramNetwork.h"
#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/qt/QtPrinterService.h"
#include "platform/qt/QtTimerService.h"
#include "platform/qt/QtTrace.h"
#include "platform/system/Resources.h"
#include "platform/system/SocketSettings.h"
#include "res/ProgramResources.h"
#include "view/CTarvexView.h"
#include "view/ExportFacts.h"

namespace {

constexpr const char* kDemoBroadcast = "127.255.255.255";
constexpr std::uint16_t kDemoDevicePort = 3636;
constexpr int kScanPollMs = 250;
// Exit statuses of a bad command line and of a list that could not be written (sysexits.h).
constexpr int kExitUsage = 64;
constexpr int kExitCannotWrite = 74;
// How long the demo waits for its simulator to listen.
constexpr int kDemoReadyMs = 10000;

const char kUsage[] =
    "usage: lanorix [options]\n"
    "Finds device servers on the local network segment and configures them.\n"
    "\n"
    "  --broadcast ADDR     where requests go (default 255.255.255.255: every interface's\n"
    "                       segment)\n"
    "  --device-port N      UDP port of the devices (default 36)\n"
    "  --local-port N       UDP port of this program (default 4000)\n"
    "  --receive-buffer BYTES\n"
    "                       at most this large a system receive buffer for replies (default:\n"
    "                       8 MiB where the system permits; net.core.rmem_max bounds it)\n"
    "  --profile FILE       the user profile to read (default\n"
    "                       ${XDG_CONFIG_HOME:-~/.config}/Lanorix/Lanorix.ini)\n"
    "  --demo               start simulated devices on loopback and find those\n"
    "                       (broadcast 127.255.255.255, device port 3636)\n"
    "  --scan               no window: run the first discovery until its window closes,\n"
    "                       print the device list in list order and exit; message boxes go\n"
    "                       to standard error, and so does a count of replies lost because\n"
    "                       the receive buffer was full\n"
    "  --format FORMAT      what --scan prints:\n"
    "                       tsv   one line per row, the six column texts separated by a tab\n"
    "                             (the default)\n"
    "                       csv   RFC 4180, UTF-8, CR LF: a header row, then per device the\n"
    "                             six texts, the interface that heard it and its warnings\n"
    "                       json  an array of objects with the keys name, ip, mask, gateway,\n"
    "                             mac, version, model, interface, local_address, warnings\n"
    "  --help               this text\n"
    "\n"
    "Exit status: 0 when the window is closed, or after --scan's discovery (with or without\n"
    "devices); 1 when --scan could not run a discovery (the local port could not be bound:\n"
    "its message goes to standard error, nothing is printed) or --demo's simulator did not\n"
    "start; 64 for a bad command line; 74 when --scan could not write the list; 130 or 143\n"
    "when ended by SIGINT or SIGTERM.\n"
    "\n"
    "Environment: LANORIX_PRINT_TO_PDF=FILE makes Print (Ctrl+P) write the list to that PDF\n"
    "file without showing the print dialog.\n";

struct Options {
  std::optional<std::uint32_t> broadcast;  // host order
  std::optional<std::uint16_t> devicePort;
  std::optional<std::uint16_t> localPort;
  std::optional<std::uint32_t> receiveBuffer;
  std::string profile;
  bool demo = false;
  bool scan = false;
  std::optional<ExportFormat> format;
};

bool ParsePort(const char* text, std::uint16_t& port) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 65535) return false;
  port = static_cast<std::uint16_t>(value);
  return true;
}

bool ParseAddress(const char* text, std::uint32_t& addr) {
  in_addr a{};
  if (inet_pton(AF_INET, text, &a) != 1) return false;
  addr = ntohl(a.s_addr);
  return true;
}

// Reads the options that start with "--"; the rest (-platform, -style ...) is Qt's.
// Returns an error text, empty when the command line is good.
std::string ParseOptions(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) continue;
    if (arg == "--demo") {
      out.demo = true;
    } else if (arg == "--scan") {
      out.scan = true;
    } else if (arg == "--format") {
      if (i + 1 >= argc) return arg + " needs a value";
      const std::string v = argv[++i];
      ExportFormat format = ExportFormat::Tsv;
      if (!ParseExportFormat(v, format)) return "not a format (tsv, csv or json): " + v;
      out.format = format;
    } else if (arg == "--receive-buffer") {
      if (i + 1 >= argc) return arg + " needs a value";
      const std::string v = argv[++i];
      char* end = nullptr;
      const long long bytes = std::strtoll(v.c_str(), &end, 10);
      if (end == v.c_str() || *end != '\0' || bytes < 1 || bytes > INT32_MAX)
        return "not a buffer size in bytes (1-2147483647): " + v;
      out.receiveBuffer = static_cast<std::uint32_t>(bytes);
    } else if (arg == "--broadcast" || arg == "--device-port" || arg == "--local-port" ||
               arg == "--profile") {
      if (i + 1 >= argc) return arg + " needs a value";
      const std::string v = argv[++i];
      if (arg == "--broadcast") {
        std::uint32_t addr = 0;
        if (!ParseAddress(v.c_str(), addr)) return "not an IPv4 address: " + v;
        out.broadcast = addr;
      } else if (arg == "--profile") {
        out.profile = v;
      } else {
        std::uint16_t port = 0;
        if (!ParsePort(v.c_str(), port)) return "not a port number (1-65535): " + v;
        (arg == "--device-port" ? out.devicePort : out.localPort) = port;
      }
    } else {
      return "unknown option: " + arg;
    }
  }
  if (out.format && !out.scan) return "--format is for --scan";
  return {};
}

// The device simulator of the demo: started next to the program, stopped with it.
class DemoDevices final {
 public:
  bool Start(std::uint16_t port) {
    const QString program = QCoreApplication::applicationDirPath() + "/devsim";
    if (!QFileInfo(program).isExecutable()) {
      std::fprintf(stderr, "lanorix: --demo needs the simulator next to the program: %s\n",
                   qPrintable(program));
      return false;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The simulator must not outlive us, however we end.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Loopback only: its devices take address, MAC and reset commands without a password.
    m_process.start(
        program, {"--bind", "127.0.0.1", "--port", QString::number(port), "--showcase", "--quiet"});
    if (!m_process.waitForStarted(kDemoReadyMs)) {
      std::fprintf(stderr, "lanorix: the simulator did not start\n");
      return false;
    }
    // The one discovery request must not go out before the simulator listens: it says so in
    // one line on its standard output.
    QElapsedTimer waited;
    waited.start();
    while (!m_process.canReadLine()) {
      if (m_process.state() != QProcess::Running) {
        std::fprintf(stderr, "lanorix: the simulator stopped (is port %u taken?)\n", port);
        return false;
      }
      const qint64 left = kDemoReadyMs - waited.elapsed();
      if (left <= 0) {
        std::fprintf(stderr, "lanorix: the simulator did not report ready within %d s\n",
                     kDemoReadyMs / 1000);
        return false;
      }
      m_process.waitForReadyRead(static_cast<int>(left));
    }
    return true;
  }
  ~DemoDevices() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
      m_process.kill();
      m_process.waitForFinished(2000);
    }
  }

 private:
  QProcess m_process;
};

// SIGTERM and SIGINT end the event loop, so that the program ends as after File > Exit.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int signal) {
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &byte, 1);
}

void QuitOnSignals() {
  if (pipe2(g_signalPipe, O_CLOEXEC) != 0) return;
  auto* notifier =
      new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte = 0;
    if (read(g_signalPipe[0], &byte, 1) != 1) return;
    // The status a shell gives a program that a signal ended: 143 for SIGTERM, 130 for Ctrl+C.
    QCoreApplication::exit(128 + static_cast<unsigned char>(byte));
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// --scan: a message box cannot wait for a click; its text goes to standard error.
class ScanModalDriver final : public ModalDriver {
 public:
  int MessageBox(HWND, const std::string& text, const std::string&, UINT) override {
    std::fprintf(stderr, "lanorix: %s\n", text.c_str());
    ++m_shown;
    return IDOK;
  }
  INT_PTR RunModalDialog(CDialog&) override { return IDCANCEL; }
  int Shown() const { return m_shown; }

 private:
  int m_shown = 0;
};

// --scan: once the first discovery window has closed, prints the device list as it stands, in
// list order, in the chosen format; nothing else goes to standard output. When a message box
// was shown (the port could not be bound) there was no discovery: nothing is printed and the
// status is 1. A list that cannot be written all (a full disk) is said and the status is 74;
// a reader that closed the pipe ends the program by SIGPIPE, as with any filter.
void PrintDevicesWhenDone(CTarvexView& view, const ScanModalDriver& modal, ExportFormat format) {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [&view, &modal, poll, format] {
    if (view.HasEngine() && view.Engine().SocketOpen()) return;
    poll->stop();
    if (modal.Shown() > 0) {
      QCoreApplication::exit(1);
      return;
    }
    const std::string text = ExportDeviceList(view, format);
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    const int error = errno;
    if (view.LostReplies() > 0)
      std::fprintf(stderr, "lanorix: %s\n",
                   DeviceEngine::LostRepliesMessage(view.LostReplies()).c_str());
    if (!written) {
      std::fprintf(stderr, "lanorix: the device list could not be written: %s\n",
                   std::strerror(error));
      QCoreApplication::exit(kExitCannotWrite);
      return;
    }
    QCoreApplication::exit(0);
  });
  poll->start(kScanPollMs);
}

}  // namespace

int main(int argc, char** argv) {
  // Help and bad options need no display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  Options options;
  const std::string error = ParseOptions(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "lanorix: %s (lanorix --help lists the options)\n", error.c_str());
    return kExitUsage;
  }
  // The printing-only scan shows no window, and its standard error carries only our own
  // messages: the toolkit's remarks about the hidden platform are noise there.
  if (options.scan) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
  }
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Lanorix");
  QGuiApplication::setDesktopFileName(LANORIX_APP_ID);
  // The program ends when its main frame closes, not when some window is the last one shown
  // (a message box at start-up).
  QApplication::setQuitOnLastWindowClosed(false);
  QuitOnSignals();
  // LANORIX_TRACE=FILE: what the event loop did, for the benchmarks; unset, nothing.
  QtTrace::Start();

  EngineSettings& sockets = EngineSettings::Process();
  std::unique_ptr<DemoDevices> demo;
  if (options.demo) {
    std::uint32_t loopbackBroadcast = 0;
    ParseAddress(kDemoBroadcast, loopbackBroadcast);
    sockets.broadcastAddress = loopbackBroadcast;
    sockets.devicePort = kDemoDevicePort;
  }
  if (options.broadcast) sockets.broadcastAddress = *options.broadcast;
  if (options.devicePort) sockets.devicePort = *options.devicePort;
  if (options.localPort) sockets.localPort = *options.localPort;
  if (options.receiveBuffer) SocketSettings::Get().receiveBufferLimit = *options.receiveBuffer;
  if (options.demo) {
    demo = std::make_unique<DemoDevices>();
    if (!demo->Start(sockets.devicePort)) return 1;
  }

  QtTimerService timers;
  QtDatagramNetwork network;
  QtModalDriver modal;
  QtDesktopService desktop;
  IniProfileStore profile(options.profile.empty() ? IniProfileStore::DefaultPath()
                                                  : options.profile);
  ScanModalDriver scanModal;
  ProgramLauncherPosix launcher;
  QtPrinterService printer;
  QtClipboardService clipboard;
  // --scan: message boxes go to standard error.
  ModalDriver* boxes = options.scan ? static_cast<ModalDriver*>(&scanModal) : &modal;
  ScopedServices services(
      {&timers, &network, boxes, &desktop, &profile, &launcher, &printer, &clipboard});

  RegisterProgramResources();
  int exitCode = 1;
  {
    CTarvexApp app;
    app.m_onQuit = [](int code) { QCoreApplication::exit(code); };
    if (app.InitInstance()) {
      auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
      std::unique_ptr<QtFrameWindow> window;
      if (frame != nullptr) window = std::make_unique<QtFrameWindow>(*frame);
      if (options.scan) {
        if (auto* view = dynamic_cast<CTarvexView*>(frame ? frame->GetActiveView() : nullptr))
          PrintDevicesWhenDone(*view, scanModal, options.format.value_or(ExportFormat::Tsv));
      }
      exitCode = QApplication::exec();
      QtTrace::Finish();
      // The window on screen goes before the frame it shows.
      window.reset();
    }
    app.ExitInstance();
  }
  QtTrace::Finish();
  return exitCode;
}
