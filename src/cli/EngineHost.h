// Runs the device engine without the device list view: its timers are the event loop's own
// (no window), and the engine's news goes to an observer of the subcommand's. A third timer
// serves the subcommand itself (a plan's run, a delay of its own).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "cli/ProgressLine.h"
#include "engine/DeviceEngine.h"
#include "engine/PlanRun.h"

namespace cli {

class EngineHost final : private EngineTimers, public RunTimer {
 public:
  // Needs the event loop installed (AfxServices().loop).
  explicit EngineHost(DeviceObserver& observer);
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  DeviceEngine& Engine() { return *m_engine; }
  // Where the subcommand stands, on standard error (ProgressLine.h); call when ProgressWanted.
  void ShowProgress() { m_progress->Show(*m_engine); }
  // Called when the run timer expires.
  void OnRunTimer(std::function<void()> handler) { m_onRunTimer = std::move(handler); }
  void StartRunTimer(unsigned ms) override;
  void StopRunTimer() override;

 private:
  static constexpr int kRunTimer = -1;  // beside the engine's own (EngineTimer)

  void StartTimer(EngineTimer timer, UINT ms) override;
  void StopTimer(EngineTimer timer) override;
  void Start(int key, unsigned ms);
  void Stop(int key);
  void Fired(int key);

  std::unique_ptr<ProgressLine> m_progress;  // between the engine and the observer
  std::map<int, unsigned> m_running;         // our key -> the loop's timer
  std::unique_ptr<DeviceEngine> m_engine;
  std::function<void()> m_onRunTimer;
};

}  // namespace cli
