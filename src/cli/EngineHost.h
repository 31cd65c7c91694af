// Runs the device engine without the device list view: its timers on a hidden window of their
// own, and the engine's news to an observer of the subcommand's.
#pragma once

#include <memory>

#include "engine/DeviceEngine.h"
#include "platform/afx/CWnd.h"

namespace cli {

class EngineHost final : public CWnd, private EngineTimers {
  DECLARE_MESSAGE_MAP()

 public:
  explicit EngineHost(DeviceObserver& observer);
  ~EngineHost() override;

  DeviceEngine& Engine() { return *m_engine; }

 protected:
  void OnTimer(UINT_PTR nIDEvent);

 private:
  void StartTimer(EngineTimer timer, UINT ms) override;
  void StopTimer(EngineTimer timer) override;

  std::unique_ptr<DeviceEngine> m_engine;
};

}  // namespace cli
