/*
 * Maps window timers, each keyed by a window and an id, onto Qt timers of this QObject, and turns
 * their expiries into WM_TIMER messages. The two maps are inverses: every start, stop and dispatch
 * updates both, so a Qt timer id leads back to its window and id. The elapsed clock starts with
 * the object and gives NowMs.
 */
#include "QtTimerService.h"

#include <QTimerEvent>
#include <chrono>
#include <thread>

#include "QtTrace.h"
#include "platform/system/WindowSystem.h"

QtTimerService::QtTimerService() {
  m_clock.start();
}

QtTimerService::~QtTimerService() {
  for (const auto& entry : m_byQtId) killTimer(entry.first);
}

void QtTimerService::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  // Stopping first means a running id is restarted, not left with a second Qt timer.
  KillTimer(hwnd, id);
  // A zero period is raised to 1 ms; startTimer returns 0 when it fails, and then nothing is
  // recorded.
  int qtId = startTimer(static_cast<int>(elapseMs == 0 ? 1 : elapseMs), Qt::PreciseTimer);
  if (qtId == 0) return;
  if (QtTrace::On()) QtTrace::TimerStarted(qtId, elapseMs);
  m_byWindow[Key{hwnd, id}] = qtId;
  m_byQtId[qtId] = Key{hwnd, id};
}

void QtTimerService::KillTimer(HWND hwnd, UINT_PTR id) {
  auto it = m_byWindow.find(Key{hwnd, id});
  if (it == m_byWindow.end()) return;
  killTimer(it->second);
  m_byQtId.erase(it->second);
  m_byWindow.erase(it);
}

void QtTimerService::KillTimers(HWND hwnd) {
  // Keys sort by window, then by id, so all of one window's timers form a single run starting at
  // id 0.
  auto it = m_byWindow.lower_bound(Key{hwnd, 0});
  while (it != m_byWindow.end() && it->first.first == hwnd) {
    killTimer(it->second);
    m_byQtId.erase(it->second);
    it = m_byWindow.erase(it);
  }
}

void QtTimerService::Sleep(UINT ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint64_t QtTimerService::NowMs() const {
  return static_cast<std::uint64_t>(m_clock.elapsed());
}

void QtTimerService::timerEvent(QTimerEvent* event) {
  auto it = m_byQtId.find(event->timerId());
  if (it == m_byQtId.end()) return;
  if (QtTrace::On()) QtTrace::TimerFired(event->timerId());
  const Key key = it->second;
  // A timer whose window is gone would fire for nobody: stop it.
  if (!IsWindow(key.first)) {
    KillTimer(key.first, key.second);
    return;
  }
  ::SendMessage(key.first, WM_TIMER, key.second, 0);
}
