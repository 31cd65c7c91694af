#include "cli/EngineHost.h"

namespace cli {

BEGIN_MESSAGE_MAP(EngineHost, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

EngineHost::EngineHost(DeviceObserver& observer) {
  // A window nobody sees: only its timers are wanted.
  CreateEx(0, "LanorixEngineHost", "", 0, RECT{}, nullptr, 0);
  EngineTimers& timers = *this;
  m_progress = std::make_unique<ProgressLine>(observer);
  m_engine = std::make_unique<DeviceEngine>(timers, *m_progress);
}

EngineHost::~EngineHost() {
  m_engine.reset();
  m_progress.reset();
  DestroyWindow();
}

void EngineHost::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRunTimer) {
    if (m_onRunTimer) m_onRunTimer();
    return;
  }
  if (m_engine) m_engine->OnTimer(static_cast<EngineTimer>(nIDEvent));
}

void EngineHost::StartTimer(EngineTimer timer, UINT ms) {
  SetTimer(static_cast<UINT_PTR>(timer), ms);
}

void EngineHost::StopTimer(EngineTimer timer) {
  KillTimer(static_cast<UINT_PTR>(timer));
}

void EngineHost::StartRunTimer(unsigned ms) {
  SetTimer(kRunTimer, ms);
}

void EngineHost::StopRunTimer() {
  KillTimer(kRunTimer);
}

}  // namespace cli
