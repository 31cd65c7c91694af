#include "cli/WatchCommand.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "cli/DiscoveryOptions.h"
#include "cli/EngineHost.h"
#include "cli/IntervalTimer.h"
#include "cli/Signals.h"
#include "cli/WatchRounds.h"

namespace cli {
namespace {

constexpr unsigned kOutputCheckMs = 250;

// The reader of standard output is gone: a pipe whose reading end is closed, a terminal hung
// up. A file never is.
bool OutputClosed() {
  pollfd output{STDOUT_FILENO, 0, 0};
  return ::poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

}  // namespace

int RunWatch(const Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return kExitCannotRun;
  const unsigned interval = invocation.Number("--interval", kWatchIntervalSeconds);
  const unsigned goneAfter = invocation.Number("--gone-after", interval * kGoneAfterIntervals);

  WatchRounds::Output output;
  // Each event reaches a reader at once, also through a pipe.
  output.line = [loop](const std::string& line) {
    if (std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fflush(stdout) == 0)
      return true;
    // A reader that went ends the watch as SIGPIPE would, without a word.
    if (errno != EPIPE) return false;
    loop->Exit(128 + SIGPIPE);
    return true;
  };
  output.message = [](const std::string& text) {
    std::fprintf(stderr, "lanorix: %s\n", text.c_str());
  };
  WatchRounds rounds(invocation.Format(), std::uint64_t{goneAfter} * 1000u, output);
  rounds.onEnded = [loop](int status) { loop->Exit(status); };
  EngineHost host(rounds);
  rounds.SetEngine(host.Engine());
  // One request a round unless --retries asks for more: the next round asks again, and a
  // device is gone only after several. A repeat would hear a device that changes meanwhile
  // twice in one round, which the watch takes for two devices sharing a MAC. The round ends
  // once the replies stop bringing new devices, or at the next round.
  host.Engine().SetDiscoveryTiming(DiscoveryTimingOf(invocation, 0));
  rounds.Round();
  IntervalTimer timer(interval * 1000u, [&rounds] { rounds.Round(); });
  // On a quiet network nothing is written for long, and no SIGPIPE tells that the reader went
  // (watch | head -2): the output is looked at instead, and the watch ends as by SIGPIPE.
  IntervalTimer outputCheck(kOutputCheckMs, [loop] {
    if (OutputClosed()) loop->Exit(128 + SIGPIPE);
  });
  const int status = loop->Run();
  // The signal decides, also when a write failed for it.
  return ReceivedSignal() != 0 ? 128 + ReceivedSignal() : status;
}

}  // namespace cli
