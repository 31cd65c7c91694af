// The events kept while the broker cannot be reached: at most a limit, the oldest dropped
// first (the devices' state is republished whole on reconnection, so only the story of what
// happened meanwhile is lost, and the agent says how much).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace agent {

class EventBacklog final {
 public:
  explicit EventBacklog(std::size_t limit) : m_limit(limit) {}

  void Keep(std::string event);
  // Everything kept, oldest first; the backlog is empty after.
  std::deque<std::string> Take();
  // Events dropped since the last TakeDropped, and in all.
  std::uint64_t TakeDropped();
  std::uint64_t DroppedInAll() const { return m_droppedInAll; }
  std::size_t Size() const { return m_events.size(); }

 private:
  std::size_t m_limit;
  std::deque<std::string> m_events;
  std::uint64_t m_dropped = 0;
  std::uint64_t m_droppedInAll = 0;
};

}  // namespace agent
