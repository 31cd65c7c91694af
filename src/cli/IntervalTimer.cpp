#include "cli/IntervalTimer.h"

namespace cli {
namespace {

constexpr UINT_PTR kTimerId = 1;

}  // namespace

BEGIN_MESSAGE_MAP(IntervalTimer, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

IntervalTimer::IntervalTimer(UINT periodMs, std::function<void()> onTick)
    : m_onTick(std::move(onTick)) {
  CreateEx(0, "LanorixIntervalTimer", "", 0, RECT{}, nullptr, 0);
  SetTimer(kTimerId, periodMs);
}

IntervalTimer::~IntervalTimer() {
  DestroyWindow();
}

void IntervalTimer::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId && m_onTick) m_onTick();
}

}  // namespace cli
