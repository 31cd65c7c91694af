// When a discovery sends its request and when it ends. The window's discovery keeps its window
// open in 5000 ms steps while new devices answer (Steps). The command line's either ends once the
// replies have stopped bringing new devices for a while (Quiet), or after a fixed time (Fixed);
// both send the request again a few times early on, so that one lost request or reply costs no
// device.
//
// Quiet: the discovery lasts at least kQuietMinimumMs (a device that answers 1.5 s late is still
// heard) and kQuietFloorMs past its last request; past that it ends once no new device was heard
// for the quiet period. The replies set that period: twice the gap before the last new device,
// so a trickle of slow answers keeps it open and a burst (gaps of microseconds) is done with the
// floor; never longer than kQuietCeilingMs. Replies still waiting to be read keep it open too: a
// long burst is never cut short.
#pragma once

#include <cstdint>

struct DiscoveryTiming {
  enum class End { Steps, Quiet, Fixed };
  End end = End::Steps;
  // Quiet and Fixed: requests sent in all (the first and the repeats), 1 at least.
  unsigned requests = 1;
  // Fixed: the discovery's length.
  std::uint64_t fixedMs = 0;

  static DiscoveryTiming Window() { return {}; }
  static DiscoveryTiming Quiet(unsigned requests) { return {End::Quiet, requests, 0}; }
  static DiscoveryTiming Fixed(std::uint64_t ms, unsigned requests) {
    return {End::Fixed, requests, ms};
  }
};

constexpr std::uint64_t kQuietMinimumMs = 1700;
constexpr std::uint64_t kQuietFloorMs = 500;
constexpr std::uint64_t kQuietCeilingMs = 1200;
// A repeat that falls due while new devices were heard this recently waits until they pause:
// the request got through, and a repeat now would only double the burst.
constexpr std::uint64_t kRepeatBusyMs = 100;

// One Quiet or Fixed discovery's clock: when its requests go and when it is over. Times are the
// timer service's milliseconds.
class DiscoveryPace {
 public:
  DiscoveryPace(const DiscoveryTiming& timing, std::uint64_t startMs);

  // When request k (0: the first) falls due, from the start: 0, 250, 750, 1500, 2500 ms ...
  static std::uint64_t RequestOffsetMs(unsigned k);

  // A reply read at nowMs listed a device not heard before in this discovery.
  void NewDevice(std::uint64_t nowMs);
  // True when a request is due now (the caller sends it); counts it as sent.
  bool TakeDueRequest(std::uint64_t nowMs);
  // Over at nowMs, replies waiting to be read aside.
  bool Over(std::uint64_t nowMs) const;
  // When to look again: the next request or the end as it stands; never before nowMs + 1.
  std::uint64_t NextLookMs(std::uint64_t nowMs) const;
  // When it ends if nothing new is heard.
  std::uint64_t EndMs() const;
  unsigned RequestsSent() const { return m_sent; }
  bool Fixed() const { return m_timing.end == DiscoveryTiming::End::Fixed; }

 private:
  std::uint64_t QuietMs() const;
  std::uint64_t NextRequestMs() const;

  DiscoveryTiming m_timing;
  std::uint64_t m_startMs;
  unsigned m_sent = 0;
  std::uint64_t m_lastRequestMs = 0;
  bool m_heard = false;
  std::uint64_t m_lastNewMs = 0;
  std::uint64_t m_lastGapMs = 0;
};
