// The engine's two timers, kept by whoever runs it: the window keeps them on its view window,
// the command line on a window of its own. The host calls DeviceEngine::OnTimer when one
// expires.
#pragma once

#include "platform/win/basic_types.h"

enum class EngineTimer {
  Discovery = 1,  // the discovery window: 5000 ms steps, or its next look (DiscoveryTiming)
  Rescan = 2,     // the discovery after a device command
};

class EngineTimers {
 public:
  // Starting a running timer restarts it with the new period.
  virtual void StartTimer(EngineTimer timer, UINT ms) = 0;
  virtual void StopTimer(EngineTimer timer) = 0;

 protected:
  ~EngineTimers() = default;
};
