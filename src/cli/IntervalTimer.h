// A timer for a subcommand without a window: a hidden window of its own whose one timer calls
// a function every period, on the event loop's thread, until the timer goes.
#pragma once

#include <functional>

#include "platform/afx/CWnd.h"

namespace cli {

class IntervalTimer final : public CWnd {
  DECLARE_MESSAGE_MAP()

 public:
  IntervalTimer(UINT periodMs, std::function<void()> onTick);
  ~IntervalTimer() override;
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;

 protected:
  void OnTimer(UINT_PTR nIDEvent);

 private:
  std::function<void()> m_onTick;
};

}  // namespace cli
