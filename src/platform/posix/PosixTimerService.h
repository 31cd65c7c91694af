// Window timers on the POSIX event loop, for the framework's windows where a program without a
// toolkit has any: each expiry sends WM_TIMER to its window.
#pragma once

#include <chrono>
#include <map>
#include <utility>

#include "platform/posix/PosixEventLoop.h"

class PosixTimerService final : public TimerService {
 public:
  explicit PosixTimerService(PosixEventLoop& loop);
  ~PosixTimerService() override;
  PosixTimerService(const PosixTimerService&) = delete;
  PosixTimerService& operator=(const PosixTimerService&) = delete;

  void SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) override;
  void KillTimer(HWND hwnd, UINT_PTR id) override;
  void KillTimers(HWND hwnd) override;
  void Sleep(UINT ms) override;
  std::uint64_t NowMs() const override;

 private:
  using Key = std::pair<HWND, UINT_PTR>;
  PosixEventLoop& m_loop;
  std::map<Key, unsigned> m_timers;  // window timer -> the loop's timer
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
