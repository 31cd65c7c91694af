// Runs the device engine without the device list view: its timers on a hidden window of their
// own, and the engine's news to an observer of the subcommand's. A third timer on the same
// window serves the subcommand itself (a plan's run, a delay of its own).
#pragma once

#include <functional>
#include <memory>

#include "cli/ProgressLine.h"
#include "engine/DeviceEngine.h"
#include "engine/PlanRun.h"
#include "platform/afx/CWnd.h"

namespace cli {

class EngineHost final : public CWnd, private EngineTimers, public RunTimer {
  DECLARE_MESSAGE_MAP()

 public:
  explicit EngineHost(DeviceObserver& observer);
  ~EngineHost() override;

  DeviceEngine& Engine() { return *m_engine; }
  // Where the subcommand stands, on standard error (ProgressLine.h); call when ProgressWanted.
  void ShowProgress() { m_progress->Show(*m_engine); }
  // Called when the run timer expires.
  void OnRunTimer(std::function<void()> handler) { m_onRunTimer = std::move(handler); }
  void StartRunTimer(unsigned ms) override;
  void StopRunTimer() override;

 protected:
  void OnTimer(UINT_PTR nIDEvent);

 private:
  static constexpr UINT_PTR kRunTimer = 3;  // beside the engine's two (EngineTimer)

  void StartTimer(EngineTimer timer, UINT ms) override;
  void StopTimer(EngineTimer timer) override;

  std::unique_ptr<ProgressLine> m_progress;  // between the engine and the observer
  std::unique_ptr<DeviceEngine> m_engine;
  std::function<void()> m_onRunTimer;
};

}  // namespace cli
