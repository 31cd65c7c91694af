#include "cli/WatchCommand.h"

#include <cstdio>

#include "cli/DiscoveryOptions.h"
#include "cli/EngineHost.h"
#include "cli/IntervalTimer.h"
#include "cli/WatchRounds.h"

namespace cli {

int RunWatch(const Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return kExitCannotRun;
  const unsigned interval = invocation.Number("--interval", kWatchIntervalSeconds);
  const unsigned goneAfter = invocation.Number("--gone-after", interval * kGoneAfterIntervals);

  WatchRounds::Output output;
  // Each event reaches a reader at once, also through a pipe. A reader that closed the pipe
  // ends the program by SIGPIPE, as with any filter.
  output.line = [](const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
           std::fflush(stdout) == 0;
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
  return loop->Run();
}

}  // namespace cli
