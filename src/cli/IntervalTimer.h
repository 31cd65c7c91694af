// A timer for a subcommand: the event loop's own timer (no window), which calls a function
// every period on the loop's thread until it goes.
#pragma once

#include <functional>

namespace cli {

class IntervalTimer final {
 public:
  // Needs the event loop installed (AfxServices().loop).
  IntervalTimer(unsigned periodMs, std::function<void()> onTick);
  ~IntervalTimer();
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;

 private:
  std::function<void()> m_onTick;
  unsigned m_id = 0;
};

}  // namespace cli
