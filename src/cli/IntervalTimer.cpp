/*
 * Wraps one repeating loop timer whose lifetime is the object's.
 */
#include "cli/IntervalTimer.h"

#include "platform/system/Services.h"

namespace cli {

IntervalTimer::IntervalTimer(unsigned periodMs, std::function<void()> onTick)
    : m_onTick(std::move(onTick)) {
  if (EventLoop* loop = AfxServices().loop)
    m_id = loop->StartTimer(periodMs, [this] {
      if (m_onTick) m_onTick();
    });
}

IntervalTimer::~IntervalTimer() {
  // m_id stays 0 when no loop was installed at construction, so there is nothing to stop.
  if (EventLoop* loop = AfxServices().loop; loop != nullptr && m_id != 0) loop->StopTimer(m_id);
}

}  // namespace cli
