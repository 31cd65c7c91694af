/*
 * Hosts the device engine on the event loop. Its integer-keyed timers map to loop timer ids in
 * m_running, and each firing goes either to the engine or to the subcommand's run-timer handler.
 */
#include "cli/EngineHost.h"

namespace cli {

EngineHost::EngineHost(DeviceObserver& observer) {
  // The engine gets this host's private EngineTimers base. The progress line is made first because
  // the engine reports through it.
  EngineTimers& timers = *this;
  m_progress = std::make_unique<ProgressLine>(observer);
  m_engine = std::make_unique<DeviceEngine>(timers, *m_progress);
}

EngineHost::~EngineHost() {
  // The engine goes before the progress line it reports to. Timers still running are then stopped,
  // so no loop callback reaches a destroyed host.
  m_engine.reset();
  m_progress.reset();
  while (!m_running.empty()) Stop(m_running.begin()->first);
}

void EngineHost::Start(int key, unsigned ms) {
  Stop(key);  // a running timer restarts with the new period
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return;
  const unsigned id = loop->StartTimer(ms, [this, key] { Fired(key); });
  // The loop's id 0 means no timer started, so nothing is recorded and a later Stop does nothing.
  if (id != 0) m_running[key] = id;
}

void EngineHost::Stop(int key) {
  auto it = m_running.find(key);
  if (it == m_running.end()) return;
  if (EventLoop* loop = AfxServices().loop) loop->StopTimer(it->second);
  m_running.erase(it);
}

void EngineHost::Fired(int key) {
  if (key == kRunTimer) {
    if (m_onRunTimer) m_onRunTimer();
    return;
  }
  if (m_engine) m_engine->OnTimer(static_cast<EngineTimer>(key));
}

void EngineHost::StartTimer(EngineTimer timer, UINT ms) {
  Start(static_cast<int>(timer), ms);
}

void EngineHost::StopTimer(EngineTimer timer) {
  Stop(static_cast<int>(timer));
}

void EngineHost::StartRunTimer(unsigned ms) {
  Start(kRunTimer, ms);
}

void EngineHost::StopRunTimer() {
  Stop(kRunTimer);
}

}  // namespace cli
