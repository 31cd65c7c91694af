/*
 * Fake timer service that keeps a list of armed timers, each with a window, id, period, due time
 * and sequence number. SetTimer and KillTimer edit the list. Advance picks the earliest due timer,
 * rearms it, then sends WM_TIMER to its window synchronously, and repeats until nothing falls due
 * within the step. Because a handler may arm or kill timers during that walk, nothing is held
 * across a send. Sleep only moves the clock.
 */
#include "ManualClock.h"

#include <algorithm>

#include "platform/system/WindowSystem.h"

void ManualClock::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  // Removing any timer with the same window and id first means re-arming replaces it instead of
  // adding a duplicate entry.
  KillTimer(hwnd, id);
  // A zero period becomes 1 ms; otherwise rearming at m_now + 0 would leave the timer due at the
  // same instant and Advance would fire it forever.
  m_timers.push_back(Timer{hwnd, id, elapseMs == 0 ? 1u : elapseMs,
                           m_now + (elapseMs == 0 ? 1 : elapseMs), m_seq++});
}

void ManualClock::KillTimer(HWND hwnd, UINT_PTR id) {
  m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                 m_timers.end());
}

void ManualClock::KillTimers(HWND hwnd) {
  m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                [&](const Timer& t) { return t.hwnd == hwnd; }),
                 m_timers.end());
}

void ManualClock::Sleep(UINT ms) {
  m_now += ms;
  m_slept += ms;
}

void ManualClock::Advance(std::uint64_t ms) {
  const std::uint64_t end = m_now + ms;
  for (;;) {
    auto next =
        std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
          // Ties on due time go by seq, i.e. arming order; a fired timer takes a fresh seq, so it
          // goes after others due at the same moment.
          return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
    if (next == m_timers.end() || next->due > end) break;
    // A timer can be overdue after Sleep: period 100 due at 100, Sleep(250), Advance(0) fires it
    // at 250 and rearms it for 350.
    if (next->due > m_now) m_now = next->due;
    // Copied because the handler may add or erase timers, invalidating next; the minimum is
    // searched again each pass.
    HWND hwnd = next->hwnd;
    UINT_PTR id = next->id;
    next->due = m_now + next->period;  // rearm before the handler, which may restart or kill it
    next->seq = m_seq++;
    if (!IsWindow(hwnd)) {
      KillTimer(hwnd, id);
      continue;
    }
    ::SendMessage(hwnd, WM_TIMER, id, 0);
  }
  // The clock ends at the requested time even when the last timer fired earlier.
  if (end > m_now) m_now = end;
}

bool ManualClock::IsRunning(HWND hwnd, UINT_PTR id) const {
  return DueAt(hwnd, id) != 0;
}

std::uint64_t ManualClock::DueAt(HWND hwnd, UINT_PTR id) const {
  for (const Timer& t : m_timers)
    if (t.hwnd == hwnd && t.id == id) return t.due;
  return 0;
}
