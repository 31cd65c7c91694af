/*
 * Connects the engine's observer callbacks to WatchState and to the output. Round asks the engine
 * to discover again with its list emptied. OnDiscoveryStarted then sweeps for devices gone since,
 * and each reply heard goes to WatchState, whose event, if any, is written at once. m_status stays
 * -1 while the watch runs; End sets it once and calls onEnded, after which Round, Heard and Tell
 * do nothing.
 */
#include "cli/WatchRounds.h"

#include <cerrno>
#include <cstring>

#include "cli/CommandLine.h"
#include "cli/DeviceListText.h"
#include "cli/WatchEventText.h"

namespace cli {
namespace {

std::uint64_t NowMs() {
  TimerService* timers = AfxServices().timers;
  // Without a timer service installed, every time reads as 0 for WatchState.
  return timers != nullptr ? timers->NowMs() : 0;
}

}  // namespace

std::string SharedMacMessage(const std::string& mac) {
  return "more than one device answers with MAC " + mac + ": they are told as one device";
}

WatchRounds::WatchRounds(ExportFormat format, std::uint64_t goneAfterMs, Output output)
    : m_format(format), m_state(goneAfterMs), m_output(std::move(output)) {}

void WatchRounds::Round() {
  // A port that cannot be bound is told to the observer, which ends the watch.
  if (m_status < 0 && m_engine != nullptr) m_engine->Rediscover(DeviceEngine::ListHandling::Empty);
}

void WatchRounds::OnDiscoveryStarted() {
  // The round before has ended, its replies read: who did not answer for long enough is gone.
  for (const WatchEvent& event : m_state.Sweep(NowMs())) {
    // Checked inside the loop: a write that fails in Tell ends the watch, and the sweep's later
    // gone events are not written.
    if (m_status >= 0) return;
    Tell(event);
  }
}

void WatchRounds::OnDeviceAppeared(CDeviceRecord& device) {
  Heard(device);
}

void WatchRounds::OnDeviceHeardAgain(const CDeviceRecord& device, bool) {
  Heard(device);
}

void WatchRounds::Heard(const CDeviceRecord& device) {
  if (m_status >= 0 || m_engine == nullptr) return;
  if (auto event = m_state.Heard(WatchedOf(device, m_engine->Devices()), NowMs())) Tell(*event);
  // Shared MACs that WatchState noted for this reply are reported right away, each through the
  // message output.
  for (const std::string& mac : m_state.TakeShared())
    if (m_output.message) m_output.message(SharedMacMessage(mac));
}

void WatchRounds::OnDiscoveryEnded(std::uint64_t lost) {
  if (lost > 0 && m_output.message) m_output.message(DeviceEngine::LostRepliesMessage(lost));
}

void WatchRounds::OnPortUnavailable(const std::string& message) {
  if (m_output.message) m_output.message(message);
  End(kExitCannotRun);
}

void WatchRounds::Tell(const WatchEvent& event) {
  const std::time_t when = m_output.clock ? m_output.clock() : std::time(nullptr);
  if (m_status >= 0 || !m_output.line) return;
  if (m_output.line(WatchEventLine(event, when, m_format))) return;
  // errno is saved before the message is written, since writing it may change errno.
  const int error = errno;
  if (m_output.message)
    m_output.message(std::string("the events could not be written: ") + std::strerror(error));
  End(kExitCannotWrite);
}

void WatchRounds::End(int status) {
  // Only the first end counts: a failed write after the port failure keeps status 1, and onEnded
  // is heard once.
  if (m_status >= 0) return;
  m_status = status;
  if (onEnded) onEnded(status);
}

}  // namespace cli
