/*
 * A bounded queue, oldest first: Keep evicts the front when full and counts each drop in both
 * counters, and Take and TakeDropped hand over their contents and reset.
 */
#include "agent/EventBacklog.h"

namespace agent {

void EventBacklog::Keep(std::string event) {
  // A zero limit keeps nothing and counts every event as dropped.
  if (m_limit == 0) {
    ++m_dropped;
    ++m_droppedInAll;
    return;
  }
  if (m_events.size() >= m_limit) {
    m_events.pop_front();
    ++m_dropped;
    ++m_droppedInAll;
  }
  m_events.push_back(std::move(event));
}

std::deque<std::string> EventBacklog::Take() {
  std::deque<std::string> out;
  out.swap(m_events);
  return out;
}

std::uint64_t EventBacklog::TakeDropped() {
  const std::uint64_t dropped = m_dropped;
  m_dropped = 0;
  return dropped;
}

}  // namespace agent
