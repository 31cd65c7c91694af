// The event loop of a program without a toolkit (lanorix-cli): poll(2) over the descriptors
// watched and one timerfd per timer, on the thread that calls Run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/system/Services.h"

class PosixEventLoop final : public EventLoop {
 public:
  PosixEventLoop() = default;
  ~PosixEventLoop() override;
  PosixEventLoop(const PosixEventLoop&) = delete;
  PosixEventLoop& operator=(const PosixEventLoop&) = delete;

  int Run() override;
  void Exit(int status) override;
  void WatchReadable(int fd, std::function<void()> onReadable) override;
  unsigned StartTimer(unsigned periodMs, std::function<void()> onExpiry) override;
  void StopTimer(unsigned id) override;

  // A watch that can be paused and ended, for descriptors that close before the loop goes.
  // Returns its id, never 0.
  unsigned Watch(int fd, std::function<void()> onReadable);
  void SetWatching(unsigned id, bool on);
  // Ends the watch; call it before the descriptor is closed.
  void Unwatch(unsigned id);

  std::size_t WatchCount() const { return m_watches.size(); }
  std::size_t TimerCount() const { return m_timers.size(); }

 private:
  struct Source {
    int fd = -1;
    bool on = true;
    bool timer = false;  // a timerfd of ours, closed when it goes
    // Shared so that a callback that ends its own source runs to its end.
    std::shared_ptr<std::function<void()>> callback;
  };

  unsigned Add(Source source);
  void Remove(unsigned id);
  // Waits once and calls what is ready; false when poll failed.
  bool Pass();

  std::map<unsigned, Source> m_watches;
  std::map<unsigned, Source> m_timers;
  unsigned m_nextId = 1;
  std::optional<int> m_exit;
};
