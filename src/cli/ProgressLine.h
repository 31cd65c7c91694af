// Where a subcommand stands, on one line of standard error rewritten in place: while a discovery
// runs the devices heard, the datagrams sent and the time left; while commands go out the
// datagrams sent. Shown only when asked (standard error a terminal, no --quiet); the line is
// wiped before the subcommand's own observer hears anything, so what it prints starts on a
// clean line. It sits between the engine and that observer and passes everything on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cli/CommandLine.h"
#include "engine/DeviceEngine.h"

namespace cli {

class IntervalTimer;

// Standard error is a terminal and --quiet was not given.
bool ProgressWanted(const Invocation& invocation);

// The line's text; leftMs < 0: not known.
std::string ProgressText(std::size_t devices, std::uint64_t datagrams, std::int64_t leftMs,
                         bool discovering);

class ProgressLine final : public DeviceObserver {
 public:
  // write: puts text on the terminal as it is (the default: standard error).
  explicit ProgressLine(DeviceObserver& inner,
                        std::function<void(const std::string&)> write = nullptr);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Starts showing the engine's progress, redrawn every periodMs.
  void Show(const DeviceEngine& engine, unsigned periodMs = 200);
  // The engine whose progress Draw shows, without a timer.
  void Attach(const DeviceEngine& engine) { m_engine = &engine; }
  // Redraws the line now (the timer's tick).
  void Draw();
  // Wipes the line when it is shown.
  void Wipe();

 private:
  bool OnListEmptied() override;
  void OnDeviceAppeared(CDeviceRecord& device) override;
  void OnDevicesAppeared(const std::vector<CDeviceRecord*>& devices) override;
  void OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) override;
  void OnHintsChanged() override;
  void OnOnlineCount(std::int32_t count) override;
  void OnDiscoveryStarted() override;
  void OnDiscoveryEnded(std::uint64_t lost) override;
  void OnPortUnavailable(const std::string& message) override;
  void OnCommandSent(const CommandReport& report) override;
  void OnCommandRefused(const CommandReport& report) override;
  void OnChangesChecked(const std::vector<CheckedChange>& checked) override;
  void OnCommandLogFailed(const std::string& why) override;

  DeviceObserver& m_inner;
  std::function<void(const std::string&)> m_write;
  const DeviceEngine* m_engine = nullptr;
  std::unique_ptr<IntervalTimer> m_timer;
  std::uint64_t m_commandsSent = 0;
  bool m_shown = false;
};

}  // namespace cli
