#include "cli/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/system/Services.h"

namespace cli {
namespace {

int g_signalPipe[2] = {-1, -1};

void OnSignal(int signal) {
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void ExitLoopOnSignals() {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr || g_signalPipe[0] >= 0) return;
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  loop->WatchReadable(g_signalPipe[0], [loop] {
    char byte = 0;
    if (read(g_signalPipe[0], &byte, 1) != 1) return;
    loop->Exit(128 + static_cast<unsigned char>(byte));
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace cli
