/*
 * Runs callbacks on the thread that calls Run, from poll(2) over two maps of sources: watched
 * descriptors, which their callers own, and timers, each a periodic timerfd made and closed here,
 * both taking ids from one counter. Run repeats Pass until Exit sets a status. Each Pass rebuilds
 * the poll set, waits without a timeout, and looks each ready source up again before calling it.
 */
#include "platform/posix/PosixEventLoop.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

// Only timer descriptors are closed; watched ones belong to their callers.
PosixEventLoop::~PosixEventLoop() {
  for (auto& entry : m_timers) close(entry.second.fd);
}

// Returns the status given to Exit, or 1 when Pass fails first; the status is cleared so that Run
// can be called again.
int PosixEventLoop::Run() {
  while (!m_exit) {
    if (!Pass()) break;
  }
  const int status = m_exit.value_or(1);
  m_exit.reset();
  return status;
}

void PosixEventLoop::Exit(int status) {
  // The first Exit wins, as a loop that has ended hears no more.
  if (!m_exit) m_exit = status;
}

void PosixEventLoop::WatchReadable(int fd, std::function<void()> onReadable) {
  Watch(fd, std::move(onReadable));
}

unsigned PosixEventLoop::Watch(int fd, std::function<void()> onReadable) {
  Source source;
  source.fd = fd;
  source.callback = std::make_shared<std::function<void()>>(std::move(onReadable));
  return Add(std::move(source));
}

void PosixEventLoop::SetWatching(unsigned id, bool on) {
  auto it = m_watches.find(id);
  if (it != m_watches.end()) it->second.on = on;
}

void PosixEventLoop::Unwatch(unsigned id) {
  m_watches.erase(id);
}

// A zero period would leave the timerfd disarmed, so it becomes 1 ms; 1500 ms gives 1 s and
// 500000000 ns, repeated through it_interval. Returns 0 when the timerfd cannot be made or armed.
unsigned PosixEventLoop::StartTimer(unsigned periodMs, std::function<void()> onExpiry) {
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) return 0;
  const unsigned ms = periodMs == 0 ? 1 : periodMs;
  itimerspec period{};
  period.it_value.tv_sec = static_cast<time_t>(ms / 1000);
  period.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  period.it_interval = period.it_value;
  if (timerfd_settime(fd, 0, &period, nullptr) != 0) {
    close(fd);
    return 0;
  }
  Source source;
  source.fd = fd;
  source.timer = true;
  source.callback = std::make_shared<std::function<void()>>(std::move(onExpiry));
  return Add(std::move(source));
}

void PosixEventLoop::StopTimer(unsigned id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  close(it->second.fd);
  m_timers.erase(it);
}

// The counter skips 0, which stays free as StartTimer's failure value.
unsigned PosixEventLoop::Add(Source source) {
  const unsigned id = m_nextId++;
  if (m_nextId == 0) m_nextId = 1;
  (source.timer ? m_timers : m_watches)[id] = std::move(source);
  return id;
}

bool PosixEventLoop::Pass() {
  std::vector<pollfd> fds;
  std::vector<std::pair<bool, unsigned>> owners;  // (timer, id) of each entry of fds
  for (const auto& [id, source] : m_timers) {
    fds.push_back(pollfd{source.fd, POLLIN, 0});
    owners.emplace_back(true, id);
  }
  for (const auto& [id, source] : m_watches) {
    if (!source.on) continue;
    fds.push_back(pollfd{source.fd, POLLIN, 0});
    owners.emplace_back(false, id);
  }
  if (fds.empty()) {
    // Nothing could ever wake the loop: it would sleep for good.
    Exit(1);
    return false;
  }
  // Only a source can wake the loop. A signal (EINTR) starts another pass; any other failure ends
  // Run with status 1.
  const int ready = poll(fds.data(), fds.size(), -1);
  if (ready < 0) return errno == EINTR;
  // Timers come first, each map in id order; once a callback calls Exit, the rest wait.
  for (std::size_t k = 0; k < fds.size() && !m_exit; ++k) {
    if (fds[k].revents == 0) continue;
    const auto [timer, id] = owners[k];
    auto& sources = timer ? m_timers : m_watches;
    auto it = sources.find(id);
    // Ended, or paused, by a callback before it in this pass.
    if (it == sources.end() || !it->second.on) continue;
    if (timer) {
      std::uint64_t expirations = 0;
      // Reading the expiration count clears the timerfd's readability, which poll would otherwise
      // report again at once.
      if (read(it->second.fd, &expirations, sizeof expirations) != sizeof expirations) continue;
    }
    // The copy keeps the function alive when the callback ends its own source.
    const std::shared_ptr<std::function<void()>> callback = it->second.callback;
    (*callback)();
  }
  return true;
}
