/*
 * Runs the clock of one Quiet or Fixed discovery: its caller sends a request whenever
 * TakeDueRequest says so, reports each new device to NewDevice, and uses Over and NextLookMs to
 * end or look again. Repeats follow gaps that grow by 250 ms and wait while new devices keep
 * arriving; a Quiet end follows the gap before the last new device.
 */
#include "engine/DiscoveryTiming.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kRepeatStepMs = 250;
}  // namespace

DiscoveryPace::DiscoveryPace(const DiscoveryTiming& timing, std::uint64_t startMs)
    : m_timing(timing), m_startMs(startMs), m_lastRequestMs(startMs) {
  m_timing.requests = std::max(1u, m_timing.requests);
}

std::uint64_t DiscoveryPace::RequestOffsetMs(unsigned k) {
  // Each gap a step longer than the one before: a short outage early on is covered without a
  // burst of requests.
  return kRepeatStepMs * std::uint64_t{k} * (std::uint64_t{k} + 1) / 2;
}

void DiscoveryPace::NewDevice(std::uint64_t nowMs) {
  // For the first device, the gap is measured from the last request; min yields 0 rather than
  // wrapping when nowMs is earlier.
  m_lastGapMs = nowMs - std::min(nowMs, m_heard ? m_lastNewMs : m_lastRequestMs);
  m_lastNewMs = nowMs;
  m_heard = true;
}

std::uint64_t DiscoveryPace::NextRequestMs() const {
  if (m_sent >= m_timing.requests) return kNever;
  std::uint64_t due = m_startMs + RequestOffsetMs(m_sent);
  if (m_sent > 0 && m_heard) due = std::max(due, m_lastNewMs + kRepeatBusyMs);
  // A repeat that waited keeps its gap after the one before.
  if (m_sent > 0)
    due = std::max(due, m_lastRequestMs + RequestOffsetMs(m_sent) - RequestOffsetMs(m_sent - 1));
  // In a Fixed discovery, a repeat that would fall at or after the end is never sent.
  if (m_timing.end == DiscoveryTiming::End::Fixed && due >= EndMs()) return kNever;
  return due;
}

bool DiscoveryPace::TakeDueRequest(std::uint64_t nowMs) {
  const std::uint64_t due = NextRequestMs();
  if (due == kNever || nowMs < due) return false;
  ++m_sent;
  m_lastRequestMs = nowMs;
  return true;
}

std::uint64_t DiscoveryPace::QuietMs() const {
  // A 300 ms gap gives 600 ms, a 0 ms burst gives the 500 ms floor, and a 900 ms gap gives the
  // 1200 ms ceiling.
  return std::clamp(2 * m_lastGapMs, kQuietFloorMs, kQuietCeilingMs);
}

std::uint64_t DiscoveryPace::EndMs() const {
  if (m_timing.end == DiscoveryTiming::End::Fixed) return m_startMs + m_timing.fixedMs;
  // Example: with the last request at 1500 ms the end is 2000; a new device at 1900 after a 400 ms
  // gap moves it to 2700.
  std::uint64_t end = std::max(m_startMs + kQuietMinimumMs, m_lastRequestMs + kQuietFloorMs);
  if (m_heard) end = std::max(end, m_lastNewMs + QuietMs());
  return end;
}

bool DiscoveryPace::Over(std::uint64_t nowMs) const {
  if (m_timing.end == DiscoveryTiming::End::Fixed) return nowMs >= EndMs();
  // Every request asked for goes out before the end.
  return NextRequestMs() == kNever && nowMs >= EndMs();
}

std::uint64_t DiscoveryPace::NextLookMs(std::uint64_t nowMs) const {
  std::uint64_t next = EndMs();
  const std::uint64_t request = NextRequestMs();
  if (request != kNever) next = std::min(next, request);
  return std::max(next, nowMs + 1);
}
