#include "cli/DiffCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "cli/BaselineReader.h"
#include "cli/DeviceListText.h"
#include "cli/DiscoveryOptions.h"
#include "cli/EngineHost.h"
#include "cli/WatchEventText.h"
#include "cli/WatchRounds.h"

namespace cli {
namespace {

// A list of every device the program can hold is far smaller.
constexpr std::size_t kMaxBaselineBytes = std::size_t{256} << 20;

// The whole file (a pipe too); 0, or the errno of what failed (EFBIG: too large).
int ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  char buffer[65536];
  while (error == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kMaxBaselineBytes)
      error = EFBIG;
    else
      text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return error;
}

bool WriteLine(const std::string& line) {
  return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
         std::fflush(stdout) == 0;
}

// Compares and prints when the discovery window closes, and ends the event loop.
class DiffObserver final : public DeviceObserver {
 public:
  DiffObserver(std::vector<WatchedDevice> baseline, ExportFormat format)
      : m_baseline(std::move(baseline)), m_format(format) {}
  void SetEngine(DeviceEngine* engine) { m_engine = engine; }

  void OnPortUnavailable(const std::string& message) override {
    std::fprintf(stderr, "lanorix: %s\n", message.c_str());
    Finish(kExitCannotRun);
  }
  void OnDiscoveryEnded(std::uint64_t lost) override {
    std::vector<WatchedDevice> found;
    const DeviceTable& devices = m_engine->Devices();
    for (const CDeviceRecord* device : InMachineOrder(devices))
      found.push_back(WatchedOf(*device, devices));
    if (lost > 0)
      std::fprintf(stderr, "lanorix: %s\n", DeviceEngine::LostRepliesMessage(lost).c_str());
    // Silence is no proof that every device went: the request or every reply may have been
    // lost, or the interface or port is wrong.
    if (found.empty() && !m_baseline.empty()) {
      std::fprintf(stderr,
                   "lanorix: no device answered at all, so nothing is known of the %zu of the "
                   "baseline (is this the network, the interface and the port it was taken "
                   "on? --retries N asks again)\n",
                   m_baseline.size());
      Finish(kExitNothingAnswered);
      return;
    }
    std::vector<std::string> shared;
    const std::vector<WatchEvent> events = DiffEvents(m_baseline, found, &shared);
    const std::time_t now = std::time(nullptr);
    for (const std::string& mac : shared)
      std::fprintf(stderr, "lanorix: %s\n", SharedMacMessage(mac).c_str());
    for (const WatchEvent& event : events) {
      if (WriteLine(WatchEventLine(event, now, m_format))) continue;
      // A reader that went ends the diff as SIGPIPE would, without a word.
      if (errno == EPIPE) {
        Finish(128 + SIGPIPE);
        return;
      }
      std::fprintf(stderr, "lanorix: the events could not be written: %s\n", std::strerror(errno));
      Finish(kExitCannotWrite);
      return;
    }
    Finish(events.empty() ? kExitOk : kExitDifference);
  }

 private:
  void Finish(int status) {
    if (EventLoop* loop = AfxServices().loop) loop->Exit(status);
  }

  std::vector<WatchedDevice> m_baseline;
  ExportFormat m_format;
  DeviceEngine* m_engine = nullptr;
};

}  // namespace

std::vector<WatchEvent> DiffEvents(const std::vector<WatchedDevice>& baseline,
                                   const std::vector<WatchedDevice>& found,
                                   std::vector<std::string>* shared) {
  // The baseline as known at time 0, the discovery as heard at time 1: what was not heard is
  // gone.
  WatchState state(1);
  for (const WatchedDevice& device : baseline) state.Know(device, 0);
  std::vector<WatchEvent> events;
  for (const WatchedDevice& device : found)
    if (auto event = state.Heard(device, 1)) events.push_back(std::move(*event));
  if (shared != nullptr) *shared = state.TakeShared();
  for (WatchEvent& event : state.Sweep(1)) events.push_back(std::move(event));
  return events;
}

int RunDiff(const Invocation& invocation) {
  const std::string& path = invocation.operands.front();
  std::string text;
  if (const int error = ReadWholeFile(path, text); error == EFBIG) {
    std::fprintf(stderr, "lanorix: %s: larger than 256 MiB, not a device list\n", path.c_str());
    return kExitDataError;
  } else if (error != 0) {
    std::fprintf(stderr, "lanorix: cannot read the baseline %s: %s\n", path.c_str(),
                 std::strerror(error));
    return kExitCannotRun;
  }
  std::vector<WatchedDevice> baseline;
  BaselineError error;
  if (!ReadBaseline(text, baseline, error)) {
    std::fprintf(stderr, "lanorix: %s:%d: %s\n", path.c_str(), error.line, error.what.c_str());
    return kExitDataError;
  }

  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return kExitCannotRun;
  DiffObserver observer(std::move(baseline), invocation.Format());
  EngineHost host(observer);
  observer.SetEngine(&host.Engine());
  host.Engine().SetDiscoveryTiming(DiscoveryTimingOf(invocation));
  if (ProgressWanted(invocation)) host.ShowProgress();
  // A port that cannot be bound ends the loop before it runs, with the message said.
  host.Engine().Refresh();
  return loop->Run();
}

}  // namespace cli
