/*
 * Keeps a single status line on standard error and passes every observer event on to the wrapped
 * observer. Show attaches an engine and starts a timer whose tick calls Draw. Draw reads the
 * engine's discovery state, its listed devices and its request count. Every forwarded event first
 * calls Wipe, so the inner observer's output starts at column zero. m_shown makes Wipe write only
 * after a Draw has put text on screen. m_commandsSent adds the commands sent to the engine's
 * count.
 */
#include "cli/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

#include "cli/IntervalTimer.h"

namespace cli {

bool ProgressWanted(const Invocation& invocation) {
  return !invocation.Has("--quiet") && ::isatty(STDERR_FILENO) == 1;
}

// For example, (1, 3, 2500, true) gives "lanorix: 1 device heard, 3 datagrams sent, 2.5 s left".
// With discovering false, it gives "lanorix: 3 datagrams sent".
std::string ProgressText(std::size_t devices, std::uint64_t datagrams, std::int64_t leftMs,
                         bool discovering) {
  std::string text = "lanorix: ";
  if (discovering)
    text += std::to_string(devices) + (devices == 1 ? " device" : " devices") + " heard, ";
  text += std::to_string(datagrams) + (datagrams == 1 ? " datagram" : " datagrams") + " sent";
  if (discovering && leftMs >= 0) {
    char left[32];
    std::snprintf(left, sizeof left, ", %.1f s left", static_cast<double>(leftMs) / 1000.0);
    text += left;
  }
  return text;
}

// A null write falls back to standard error, flushed after each text so the line shows at once.
ProgressLine::ProgressLine(DeviceObserver& inner, std::function<void(const std::string&)> write)
    : m_inner(inner), m_write(std::move(write)) {
  if (!m_write)
    m_write = [](const std::string& text) {
      std::fputs(text.c_str(), stderr);
      std::fflush(stderr);
    };
}

// The timer goes first, so no tick can redraw the line after the final wipe.
ProgressLine::~ProgressLine() {
  m_timer.reset();
  Wipe();
}

// A second call replaces the earlier timer.
void ProgressLine::Show(const DeviceEngine& engine, unsigned periodMs) {
  Attach(engine);
  m_timer = std::make_unique<IntervalTimer>(periodMs, [this] { Draw(); });
}

void ProgressLine::Draw() {
  // Does nothing until Attach or Show has given an engine.
  if (m_engine == nullptr) return;
  const bool discovering = m_engine->Discovering();
  // Between a discovery and the first command, or after the last: nothing to say.
  if (!discovering && m_commandsSent == 0) {
    Wipe();
    return;
  }
  // Carriage return, the text, then the rest of the line erased.
  m_write("\r" +
          ProgressText(m_engine->Devices().Listed().size(),
                       m_engine->RequestsSent() + m_commandsSent, m_engine->DiscoveryLeftMs(),
                       discovering) +
          "\x1b[K");
  m_shown = true;
}

// The carriage return goes back to column zero, and ESC [K erases to the end of the line.
void ProgressLine::Wipe() {
  if (!m_shown) return;
  m_write("\r\x1b[K");
  m_shown = false;
}

bool ProgressLine::OnListEmptied() {
  Wipe();
  return m_inner.OnListEmptied();
}
void ProgressLine::OnDeviceAppeared(CDeviceRecord& device) {
  Wipe();
  m_inner.OnDeviceAppeared(device);
}
void ProgressLine::OnDevicesAppeared(const std::vector<CDeviceRecord*>& devices) {
  Wipe();
  m_inner.OnDevicesAppeared(devices);
}
void ProgressLine::OnDeviceHeardAgain(const CDeviceRecord& device, bool hintsChanged) {
  Wipe();
  m_inner.OnDeviceHeardAgain(device, hintsChanged);
}
void ProgressLine::OnHintsChanged() {
  Wipe();
  m_inner.OnHintsChanged();
}
void ProgressLine::OnOnlineCount(std::int32_t count) {
  Wipe();
  m_inner.OnOnlineCount(count);
}
void ProgressLine::OnDiscoveryStarted() {
  Wipe();
  m_inner.OnDiscoveryStarted();
}
void ProgressLine::OnDiscoveryEnded(std::uint64_t lost) {
  Wipe();
  m_inner.OnDiscoveryEnded(lost);
}
void ProgressLine::OnPortUnavailable(const std::string& message) {
  Wipe();
  m_inner.OnPortUnavailable(message);
}
// Counted before forwarding; Draw adds this count to the engine's RequestsSent.
void ProgressLine::OnCommandSent(const CommandReport& report) {
  Wipe();
  ++m_commandsSent;
  m_inner.OnCommandSent(report);
}
void ProgressLine::OnCommandRefused(const CommandReport& report) {
  Wipe();
  m_inner.OnCommandRefused(report);
}
void ProgressLine::OnChangesChecked(const std::vector<CheckedChange>& checked) {
  Wipe();
  m_inner.OnChangesChecked(checked);
}
void ProgressLine::OnCommandLogFailed(const std::string& why) {
  Wipe();
  m_inner.OnCommandLogFailed(why);
}

}  // namespace cli
