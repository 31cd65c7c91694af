/*
 * Turns SIGHUP, SIGINT, SIGTERM (and SIGPIPE for a subcommand) into an exit of the event loop with
 * status 128 plus the signal number, for example 130 for SIGINT. This goes through a pipe: the
 * handler records the first signal and writes the signal number as one byte, and the loop's
 * watcher reads that byte. ReceivedSignal reports the first signal, or 0 if none came.
 */
#include "cli/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/system/Services.h"

namespace cli {
namespace {

int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;

void OnSignal(int signal) {
  if (g_received == 0) g_received = signal;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] ssize_t n = write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void ExitLoopOnSignals(bool window) {
  EventLoop* loop = AfxServices().loop;
  // A second call does nothing, because the pipe already exists.
  if (loop == nullptr || g_signalPipe[0] >= 0) return;
  // The pipe is non-blocking, so a write from the handler never blocks when the pipe is full.
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  loop->WatchReadable(g_signalPipe[0], [loop] {
    char byte = 0;
    if (read(g_signalPipe[0], &byte, 1) != 1) return;
    loop->Exit(128 + static_cast<unsigned char>(byte));
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read that waits for a password returns at once.
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
  if (window) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
  } else {
    sigaction(SIGPIPE, &action, nullptr);
  }
}

int ReceivedSignal() {
  return g_received;
}

}  // namespace cli
