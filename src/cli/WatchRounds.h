// The rounds of lanorix watch, apart from its event loop and timer: each round ends the
// discovery before (its waiting replies read), tells gone the devices whose MAC no reply carried
// for the gone-after time, and starts the next discovery on the open socket with the engine's
// list emptied (so the engine holds one round's replies at most). Every reply read is compared
// with what the watch knows at once, and each event is written as it happens.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "engine/DeviceEngine.h"
#include "engine/WatchState.h"
#include "export/ExportFormats.h"

namespace cli {

// Said on standard error when devices share a MAC (a watch and diff know a device by it).
std::string SharedMacMessage(const std::string& mac);

class WatchRounds final : public DeviceObserver {
 public:
  struct Output {
    // Writes one line at once; false when it could not (errno says why).
    std::function<bool(const std::string&)> line;
    // One message for standard error, without the program's name.
    std::function<void(const std::string&)> message;
    // The wall clock for the events' time.
    std::function<std::time_t()> clock;
  };

  WatchRounds(ExportFormat format, std::uint64_t goneAfterMs, Output output);
  // The engine (not owned) whose observer this is.
  void SetEngine(DeviceEngine& engine) { m_engine = &engine; }

  // The next round. Nothing once the watch has ended.
  void Round();
  // The status the watch ends with once it cannot go on (1: the local port could not be bound;
  // 74: an event could not be written); -1 while it goes on. onEnded hears it once.
  int Ended() const { return m_status; }
  std::function<void(int status)> onEnded;
  const WatchState& State() const { return m_state; }

 private:
  bool OnListEmptied() override { return true; }
  void OnDeviceAppeared(CDeviceRecord& device) override;
  void OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) override;
  void OnDiscoveryStarted() override;
  void OnDiscoveryEnded(std::uint64_t lost) override;
  void OnPortUnavailable(const std::string& message) override;

  void Heard(const CDeviceRecord& device);
  void Tell(const WatchEvent& event);
  void End(int status);

  ExportFormat m_format;
  WatchState m_state;
  Output m_output;
  DeviceEngine* m_engine = nullptr;
  int m_status = -1;
};

}  // namespace cli
