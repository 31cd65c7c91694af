#include "cli/WatchCommand.h"

#include <cstdio>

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
  rounds.Round();
  IntervalTimer timer(interval * 1000u, [&rounds] { rounds.Round(); });
  return loop->Run();
}

}  // namespace cli
