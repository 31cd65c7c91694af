/*
 * Maps each window timer, keyed by window and id, to a periodic timer of the event loop. That
 * timer's callback sends WM_TIMER synchronously, and the map is how KillTimer and KillTimers find
 * the loop timer to stop.
 */
#include "platform/posix/PosixTimerService.h"

#include <thread>

#include "platform/system/WindowSystem.h"

PosixTimerService::PosixTimerService(PosixEventLoop& loop) : m_loop(loop) {}

PosixTimerService::~PosixTimerService() {
  for (const auto& entry : m_timers) m_loop.StopTimer(entry.second);
}

void PosixTimerService::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  // Setting a timer that already exists restarts it with the new period.
  KillTimer(hwnd, id);
  const unsigned timer = m_loop.StartTimer(elapseMs, [this, hwnd, id] {
    // A timer whose window is gone would fire for nobody: stop it.
    if (!IsWindow(hwnd)) {
      KillTimer(hwnd, id);
      return;
    }
    ::SendMessage(hwnd, WM_TIMER, id, 0);
  });
  // When the loop cannot start a timer, nothing is recorded.
  if (timer != 0) m_timers[Key{hwnd, id}] = timer;
}

void PosixTimerService::KillTimer(HWND hwnd, UINT_PTR id) {
  auto it = m_timers.find(Key{hwnd, id});
  if (it == m_timers.end()) return;
  m_loop.StopTimer(it->second);
  m_timers.erase(it);
}

void PosixTimerService::KillTimers(HWND hwnd) {
  // Id 0 is the smallest key for this window, so this walks all of its timers.
  auto it = m_timers.lower_bound(Key{hwnd, 0});
  while (it != m_timers.end() && it->first.first == hwnd) {
    m_loop.StopTimer(it->second);
    it = m_timers.erase(it);
  }
}

void PosixTimerService::Sleep(UINT ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint64_t PosixTimerService::NowMs() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - m_start)
                                        .count());
}
