// lanorix_flood_probe: watches the program's own application object on the real services
// (Qt timers, UDP, offscreen window) while replies pour in, and reports how it coped:
//
//   refresh <ms> <rows before> <rows after>   the Refresh command, given once the list holds
//                                      --refresh-after-rows rows
//   ticks <n> late_max_ms <ms> late_over_250 <n>   a timer every --tick-ms, and how late it was
//   rows <n> records <n> online <n>    what the list holds when the discovery window closed
//   lost <n>                           replies the program says were lost (receive buffer full)
//   window_closed_ms <ms>              when it closed (ms since start), or -1 at --run-ms
//   rows_seen first_ms <ms> last_ms <ms> peak <n>   when rows arrived, and the most at once
//   memory start_kb <kb> end_kb <kb> peak_kb <kb>   resident size (VmRSS, VmHWM)
//
// The default broadcast 255.255.255.255 needs --in-test-namespace, as with the probe.
#include <arpa/inet.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "app/CTarvexApp.h"
#include "engine/EngineSettings.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CListView.h"
#include "platform/qt/QtDatagramNetwork.h"
#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtTimerService.h"
#include "platform/system/SocketSettings.h"
#include "platform/testing/ScriptedModalDriver.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "view/CTarvexView.h"

namespace {

// Printed to stderr when the arguments do not parse, and main then returns 2.
const char kHelp[] =
    "usage: lanorix_flood_probe [--refresh-after-rows N] [--tick-ms MS] [--run-ms MS]\n"
    "         [--broadcast ADDR] [--device-port N] [--local-port N] [--receive-buffer BYTES]\n"
    "         [--in-test-namespace]\n"
    "Runs the program's discovery, gives Refresh once the list holds N rows (0: never), runs a\n"
    "timer every --tick-ms (default 50) and reports how late it fired, and stops when the\n"
    "first discovery window after the Refresh closes or at --run-ms (default 60000).\n";

// A refreshAfterRows of 0 means no Refresh is given. tickMs serves both as the timer's interval
// and as the gap each tick is measured against.
struct Options {
  long refreshAfterRows = 0;
  long tickMs = 50;
  long runMs = 60000;
  bool inNamespace = false;
};

// Takes the whole text as one decimal number within [min, max]: "50ms" fails because end stops at
// 'm', and "70000" fails a 60000 limit. On failure out keeps its value.
bool ParseLong(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

// Every option but --in-test-namespace takes the next argument as its value, and that value is
// consumed before it is matched. Any argument that is not recognised, including one outside this
// list, ends the parse with false. Ports and the broadcast address go into the process-wide
// EngineSettings, and the receive buffer goes into SocketSettings, all before the application
// object is made.
bool ParseOptions(int argc, char** argv, Options& o) {
  EngineSettings& sockets = EngineSettings::Process();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    long n = 0;
    if (a == "--in-test-namespace") {
      o.inNamespace = true;
      continue;
    }
    // An option given last, with no value after it, fails the parse.
    if (v == nullptr) return false;
    ++i;
    // ParseLong writes straight into the option field only on success. A value out of range falls
    // through to the final return false.
    if (a == "--refresh-after-rows" && ParseLong(v, 0, 10000000, o.refreshAfterRows)) continue;
    if (a == "--tick-ms" && ParseLong(v, 1, 10000, o.tickMs)) continue;
    if (a == "--run-ms" && ParseLong(v, 1, 600000, o.runMs)) continue;
    if (a == "--receive-buffer" && ParseLong(v, 1, 2147483647, n)) {
      SocketSettings::Get().receiveBufferLimit = static_cast<std::uint32_t>(n);
      continue;
    }
    if ((a == "--device-port" || a == "--local-port") && ParseLong(v, 1, 65535, n)) {
      (a == "--device-port" ? sockets.devicePort : sockets.localPort) =
          static_cast<std::uint16_t>(n);
      continue;
    }
    in_addr addr{};
    if (a == "--broadcast" && inet_pton(AF_INET, v, &addr) == 1) {
      sockets.broadcastAddress = ntohl(addr.s_addr);
      continue;
    }
    return false;
  }
  return true;
}

// A field of /proc/self/status in kB, 0 when absent.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kHelp, stderr);
    return 2;
  }
  // Checked after parsing, so a --broadcast argument has already replaced the default.
  if (EngineSettings::Process().broadcastAddress == 0xFFFFFFFFu && !options.inNamespace) {
    std::fprintf(stderr,
                 "lanorix_flood_probe: refusing to broadcast to 255.255.255.255 outside a test "
                 "namespace (give --in-test-namespace, or --broadcast 127.255.255.255)\n");
    return 2;
  }
  // Offscreen is used unless the environment names a platform, and it must be set before
  // QApplication reads it.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);

  QtTimerService timers;
  QtDatagramNetwork network;
  ScriptedModalDriver modal;
  QtDesktopService desktop;
  ScopedServices services({&timers, &network, &modal, &desktop});
  RegisterProgramResources();

  // Taken before the application object exists, so end_kb minus start_kb covers the program's own
  // growth.
  const long startKb = StatusKb("VmRSS");
  int exitCode = 1;
  {
    CTarvexApp app;
    app.m_onQuit = [](int code) { QCoreApplication::exit(code); };
    if (!app.InitInstance()) {
      std::fprintf(stderr, "lanorix_flood_probe: the program did not start\n");
      return 1;
    }
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CTarvexView*>(frame ? frame->GetActiveView() : nullptr);
    if (view == nullptr) return 1;
    // The window is built on *frame and is reset before app leaves this scope, so it is gone
    // before the frame.
    auto window = std::make_unique<QtFrameWindow>(*frame);
    CListCtrl& list = view->GetListCtrl();

    QElapsedTimer clock;
    clock.start();
    long ticks = 0, lateMax = 0, lateOver = 0;
    long firstRowMs = -1, lastRowMs = -1, windowClosedMs = -1;
    int lastRows = 0, peakRows = 0;
    // When no Refresh is asked for, the run ends when the first discovery window closes.
    bool refreshed = options.refreshAfterRows == 0;
    qint64 lastTick = 0;

    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      // The gap since the last tick minus the interval. With a 50 ms interval, ticks at 1000 and
      // 1320 give 270, which counts in late_over_250. An early tick gives a negative value and
      // leaves lateMax unchanged.
      const long late = static_cast<long>(now - lastTick - options.tickMs);
      lastTick = now;
      ++ticks;
      if (late > lateMax) lateMax = late;
      if (late >= 250) ++lateOver;

      const int rows = list.GetItemCount();
      // Only growth counts as rows arriving, so a list emptied by Refresh moves neither first_ms
      // nor last_ms.
      if (rows > lastRows) {
        if (firstRowMs < 0) firstRowMs = static_cast<long>(now);
        lastRowMs = static_cast<long>(now);
      }
      lastRows = rows;
      if (rows > peakRows) peakRows = rows;
      // The count is printed again after the command because Refresh may change the list at once.
      // lastRows takes that count so later arrivals count as growth. The return skips the close
      // check for this tick.
      if (!refreshed && rows >= options.refreshAfterRows) {
        refreshed = true;
        frame->SendMessage(WM_COMMAND, ID_REFRESH, 0);
        std::printf("refresh %lld %d %d\n", static_cast<long long>(now), rows, list.GetItemCount());
        lastRows = list.GetItemCount();
        return;
      }
      const bool open = view->HasEngine() && view->Engine().SocketOpen();
      // If the run is stopped by --run-ms while the socket is still open, window_closed_ms stays
      // at -1.
      if ((refreshed && !open) || now >= options.runMs) {
        if (!open) windowClosedMs = static_cast<long>(now);
        QCoreApplication::exit(0);
      }
    });
    lastTick = clock.elapsed();
    tick.start(static_cast<int>(options.tickMs));
    exitCode = QApplication::exec();

    std::printf("ticks %ld late_max_ms %ld late_over_250 %ld\n", ticks, lateMax, lateOver);
    // online is printed as -1 when the view has no engine.
    std::printf("rows %d records %zu online %d\n", list.GetItemCount(), view->RecordCount(),
                view->HasEngine() ? static_cast<int>(view->Engine().Socket().m_nOnlineCount) : -1);
    std::printf("lost %llu\n", static_cast<unsigned long long>(view->LostReplies()));
    std::printf("window_closed_ms %ld\n", windowClosedMs);
    std::printf("rows_seen first_ms %ld last_ms %ld peak %d\n", firstRowMs, lastRowMs, peakRows);
    std::printf("memory start_kb %ld end_kb %ld peak_kb %ld\n", startKb, StatusKb("VmRSS"),
                StatusKb("VmHWM"));
    std::printf("prompts %zu\n", modal.Prompts().size());
    std::fflush(stdout);
    window.reset();
  }
  return exitCode;
}
